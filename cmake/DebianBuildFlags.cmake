# Debian's build flags for the package build, as dpkg-buildflags gives them with every
# hardening feature on: fortify, stack protector, relro and bindnow, PIE. Read before the
# compiler is set up, so they become the first flags of the build tree.
#
# dpkg-buildflags maps only the folder it is run in out of the binaries, and none at all whose
# path holds a space; the build folder, inside the tree or not, stays in. The project maps
# both itself, so that one commit gives one package wherever the tree and its build lie.
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env
                            "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-fixfilepath,-fixdebugpath"
                            dpkg-buildflags --get ${kind}
                    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE debian_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set(ENV{CXXFLAGS} "${debian_CPPFLAGS} ${debian_CXXFLAGS}")
set(ENV{LDFLAGS} "${debian_LDFLAGS}")
# The build folder may lie inside the source tree; the compiler takes the last matching map first.
add_compile_options("-ffile-prefix-map=${CMAKE_SOURCE_DIR}=." "-ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
# moc's output includes each header by its path from the build folder, which the maps above
# do not reach when the build folder lies outside the tree; by its path in the target's include
# folders, the compiler finds it there and records it as mapped.
set(CMAKE_AUTOMOC_PATH_PREFIX ON)
