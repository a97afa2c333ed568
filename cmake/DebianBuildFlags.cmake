# Debian's build flags for the package build, as dpkg-buildflags gives them with every
# hardening feature on: fortify, stack protector, relro and bindnow, PIE. Read before the
# compiler is set up, so they become the first flags of the build tree.
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            dpkg-buildflags --get ${kind}
                    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE debian_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set(ENV{CXXFLAGS} "${debian_CPPFLAGS} ${debian_CXXFLAGS}")
set(ENV{LDFLAGS} "${debian_LDFLAGS}")
