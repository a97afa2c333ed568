/*
 * Turns a finished SockPlan and the echoed inputs into the German knitting text, one sink call per
 * output line. WriteInstructions only formats: numbers come straight from the plan, so negative or
 * zero values are printed as they are. LineWriter assembles mixed lines in a reused buffer and
 * hands the sink a view of it. A sink that keeps lines has to copy them during the call.
 */
#include "trikolan/Instructions.h"

#include <string>

#include "trikolan/MeasureText.h"

namespace trikolan {

namespace {

// Joins the pieces of each line in one buffer that keeps its storage from line to line.
class LineWriter {
public:
    // Keeps a reference to the sink, so the sink must outlive the writer.
    explicit LineWriter(const LineSink& sink)
        : m_sink(sink) {
        m_line.reserve(128);
    }

    // A line of fixed text goes out as it stands.
    template <std::size_t N> void operator()(const char (&text)[N]) { m_sink(std::string_view(text, N - 1)); }
    void operator()() { m_sink({}); }

    // A call with one literal prefers the array overload above, which is more specialized; this
    // one serves lines that mix text and numbers.
    template <typename... Pieces> void operator()(const Pieces&... pieces) {
        m_line.clear();
        (Append(pieces), ...);
        // The view handed over here goes stale at the next joined line, which overwrites the
        // buffer.
        m_sink(m_line);
    }

private:
    void Append(std::string_view piece) { m_line += piece; }
    // Leaves out the literal's terminating null, which would otherwise end up inside the line.
    template <std::size_t N> void Append(const char (&piece)[N]) { m_line.append(piece, N - 1); }
    void Append(std::int32_t value) { m_line += NumberText(value); }

    const LineSink& m_sink;
    std::string m_line;
};

} // namespace

void WriteInstructions(const SockPlan& plan, const MeasureEcho& echo, const LineSink& sink) {
    LineWriter line(sink);
    line("Ihre Vorgaben:");
    line();
    for (const EchoPair& pair : echo)
        line(pair.Caption, " -> ", pair.Text);
    line();
    line();
    line("Ihr errechneter Strumpf !!!");
    line();
    line("Sie müssen ", plan.Stitches, " Maschen aufgeteilt auf 4 Nadeln aufnehmen.");
    line();
    line("Zuerst stricken Sie ", plan.LegRows, " Reihen für den Schaft.");
    line();
    line("Nun stricken Sie mit der Nadel 1 und 4 weitere ", plan.HeelRows, " Reihen für die Fersenhöhe.");
    line();
    line("Jetzt teilen Sie die Maschen der beiden Nadeln auf drei nach folgendem Schema auf:");
    // The middle needle and two outer ones add up to the heel stitches: 30 gives 10 + 2 * 10.
    line("mittlere Nadel := ", plan.CapMiddle, " Maschen, ", "äußere Nadeln := ", plan.CapOuter, " Maschen.");
    line();
    line("Mit diesen 3 Nadeln stricken Sie nun das Käppchen.");
    line();
    line("Der Zwickel:");
    line("Um den Zwickel zu stricken teilen Sie nun die Maschen der übriggebliebenen Nadel");
    line("der Hacke auf 2 Nadeln auf.");
    line("Im Ergebnis nehmen Sie ", plan.GussetPickUp,
         " Maschen pro Nadel auf (Zwischenmasche der Fersenhöhe und");
    line("und eine für Querfaden), sodaß Sie insgesamt ", plan.GussetStitches,
         " Maschen auf den Nadeln haben.");
    line();
    line("Nun stricken sie ", plan.GussetRows,
         " Reihen, wobei sie bei jeder dritten Reihe jeweils eine Masche");
    line("auf Nadel 1 und Nadel 4 abnehmen.");
    line();
    line("Der nun folgende Mittelfuß besteht aus ", plan.MidFootRows, " Reihen.");
    line();
    line("Als letztes stricken Sie die Bandspitze nach folgendem Schema: ");
    line();
    // An empty pattern still yields this line, so the number of lines doesn't depend on the toe.
    line("      ", plan.ToePattern);
    line();
    line("Dabei bedeutet das 'X' eine Reihe abnehmen und das 'I' eine Reihe rechts stricken,");
    line("bis am Ende nur 2 Maschen pro Nadel übrig sind. ");
    line();
    line("Diese werden mit dem Endfaden verbunden und festgezogen. FERTIG.");
}

} // namespace trikolan
