#include "shell/qspr_table.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <utility>

#include "common/input_items.h"
#include "common/mopac_records.h"
#include "common/number_rules.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "disk/regular_file.h"
#include "shell/run_parameters.h"

namespace talmiro {

std::vector<std::string> SplitTokens(std::string_view line, std::size_t maxTokens) {
    std::vector<std::string> tokens;
    std::size_t p = 0;
    while (p < line.size() && tokens.size() < maxTokens) {
        while (p < line.size() && IsTableSeparator(line[p])) ++p;
        if (p == line.size()) break;
        std::size_t start = p;
        while (p < line.size() && !IsTableSeparator(line[p])) ++p;
        tokens.emplace_back(line.substr(start, p - start));
    }
    return tokens;
}

std::vector<std::string> ReportHeaderLines(const Run& run) {
    LocalDateTime now = run.Now();
    char date[32];
    char time[32];
    std::snprintf(date, sizeof date, "%02d-%02d-%04d", now.month, now.day, now.year);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", now.hour, now.minute, now.second);
    return {"", "     Program TALMIRO",      "     file: " + run.TableFileName,
            "", std::string("     ") + date, std::string("     ") + time};
}

namespace {

bool IsControlCharacter(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code < 0x20 || code == 0x7F;
}

// A table line or name as the report can show it: as written, but for a
// control character other than TAB (which no name holds), shown as "?".
std::string Printable(std::string line) {
    for (char& c : line)
        if (c != '\t' && IsControlCharacter(c)) c = '?';
    return line;
}

std::string Quoted(const std::string& text) {
    return "\"" + Printable(text) + "\"";
}

// "2", "2 and 5", "3 4 and 9": report lines hold no comma, which the
// results list would read as the end of a line.
std::string Enumeration(const std::vector<std::string>& parts) {
    std::string text;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k > 0) text += k + 1 == parts.size() ? " and " : " ";
        text += parts[k];
    }
    return text;
}

// The items the commas of one file line made of it, in order (the item
// itself alone when the line holds no comma); empty pieces were never kept.
std::vector<std::string> PiecesOfLineOf(const QsprTableText& table, std::size_t item) {
    const long line = table.itemLines[item];
    std::size_t first = item;
    while (first > 0 && table.itemLines[first - 1] == line) --first;
    std::vector<std::string> pieces;
    for (std::size_t k = first; k < table.items.size() && table.itemLines[k] == line; ++k)
        pieces.push_back(Quoted(table.items[k]));
    return pieces;
}

// A refusal of one line: what is wrong with it, the line as written, what
// else explains it (notes), and, when it holds a comma, how the comma was
// read and which of the pieces it made is refused, since the comma is most
// likely why the line reads wrong (a name such as 2,4-dimethylpentane, a
// decimal comma, a table of comma-separated values).
std::vector<std::string> LineRefusal(const QsprTableText& table, std::size_t item,
                                     const std::string& what,
                                     const std::vector<std::string>& notes = {}) {
    const long line = table.itemLines[item];
    const std::string& written = table.lines[static_cast<std::size_t>(line - 1)];
    std::vector<std::string> lines{"     " + what, "     " + Quoted(written)};
    for (const std::string& note : notes) lines.push_back("     " + note);
    if (written.find(',') != std::string::npos) {
        lines.push_back("     A comma ends a name or a value as the end of a line does.");
        const std::vector<std::string> pieces = PiecesOfLineOf(table, item);
        if (pieces.size() > 1)
            lines.push_back("     This line reads as the pieces " + Enumeration(pieces) +
                            "; the piece refused is " + Quoted(table.items[item]) + ".");
        lines.insert(lines.end(), {"     Write names with another character in place of a comma "
                                   "(2_4-Dimethylpentane) and name their outputs so;",
                                   "     write decimals with a point (-0.82)."});
    }
    return lines;
}

// "on line N", N the table line the item stands on.
std::string OnLineNumber(const QsprTableText& table, std::size_t item) {
    return "on line " + std::to_string(table.itemLines[item]);
}

// Characters that a document or a web page puts where a table needs a plain
// one, and that look like it on the screen: a value pasted as "−2.21"
// (U+2212) or typed as "–2.21" (an en dash, after an editor's autocorrect),
// or a no-break space between a name and its value.
struct LookAlike {
    std::string_view bytes;  // UTF-8
    const char* named;
    const char* needed;
    bool separator;
};
constexpr LookAlike kLookAlikes[] = {
    {"\xE2\x88\x92", "U+2212 (minus sign)", "\"-\" (hyphen-minus)", false},
    {"\xE2\x80\x93", "U+2013 (en dash)", "\"-\" (hyphen-minus)", false},
    {"\xC2\xA0", "U+00A0 (no-break space)", "a blank or a TAB", true},
};

// The note that names a look-alike in the refused text, or none.  Where the
// text is a name alone, only a separator that looks like a blank explains
// the refusal.
std::vector<std::string> LookAlikeNote(std::string_view refused, bool separatorsOnly) {
    for (const LookAlike& c : kLookAlikes) {
        if (separatorsOnly && !c.separator) continue;
        if (refused.find(c.bytes) != std::string_view::npos)
            return {std::string("The line holds the character ") + c.named +
                    " where the table takes " + c.needed + "."};
    }
    return {};
}

// What follows the "?" that stands as the property of a line, as written.
std::string AfterTheQuestionMark(std::string_view line) {
    std::size_t p = MoleculeNameOf(line).size();
    while (p < line.size() && IsTableSeparator(line[p])) ++p;
    ++p;  // the "?"
    while (p < line.size() && IsTableSeparator(line[p])) ++p;
    return std::string(line.substr(std::min(p, line.size())));
}

std::vector<std::string> TableRefusal(const std::string& reason) {
    return {"     " + reason};
}

// A piece of a line that reads as a molecule line: a name then a number or
// ?, or a line to predict.
bool ReadsAsMoleculeLine(std::string_view piece) {
    const std::vector<std::string> tokens = SplitTokens(piece);
    double value;
    return tokens.size() >= 2 &&
           (tokens[1] == "?" || ParseStrictNumber(tokens[1], value) || IsPredictionLine(piece));
}

// The table's first two lines (or its one line), as file line numbers,
// when each holds `separator` and no TAB and none of the pieces that its
// commas make reads as a name and its value: a spreadsheet's CSV, its
// columns joined by `separator`; else none.
//
// With commas, the header first ("Molecule,logS") and then each molecule
// ("hexane,-3.84").  A header with a comma of its own ("logS (mol/L, 25
// C)") has lines without one after it; a comma inside a name
// ("2,4-dimethylpentane -4.26") or a decimal comma ("KS-105 -0,82") leaves
// a piece that reads so, and so do molecule lines that commas join ("hexane
// -3.84,heptane -4.53"), which a table may hold.  A table so named is
// refused either way, since one of its pieces is no molecule line.
//
// With semicolons, as a spreadsheet saves CSV where a comma is the decimal
// sign ("Molecule;logS" then "1-Bromobutane;-2,37"), or with decimal points
// ("n-BuBr;2.75").  A name may hold a semicolon ("A;B 1.5", "hexane;
// -3.84"): such a line reads as a name and its value, and the table is read
// as before.  Whatever the separator, every piece of these lines but the
// header's first is a molecule line that reads as none (or the header
// stands alone): a table so named was refused already, and is now told
// why.
std::vector<long> JoinedLines(const QsprTableText& table, char separator) {
    std::vector<long> lines;
    std::size_t item = 0;
    for (int line = 0; line < 2 && item < table.items.size(); ++line) {
        const long number = table.itemLines[item];
        const std::string& written = table.lines[static_cast<std::size_t>(number - 1)];
        if (written.find(separator) == std::string::npos || written.find('\t') != std::string::npos)
            return {};
        for (; item < table.items.size() && table.itemLines[item] == number; ++item)
            if (ReadsAsMoleculeLine(table.items[item])) return {};
        lines.push_back(number);
    }
    return lines;
}

// The line numbered `number` as written, quoted.
std::string QuotedLine(const QsprTableText& table, long number) {
    return Quoted(table.lines[static_cast<std::size_t>(number - 1)]);
}

// What to save instead, after a refusal of a spreadsheet's CSV: a
// spreadsheet saves text with TABs as "logP.txt", which the first window
// would not list.
void AddWhatToSave(std::vector<std::string>& refusal) {
    refusal.insert(refusal.end(),
                   {"     Save the table as text with TABs between its columns under a name "
                    "without a dot",
                    "     (logP and not logP.txt): the first window lists only names without a "
                    "dot."});
}

// A spreadsheet's CSV with semicolons: its first lines, then why the
// semicolons and a decimal comma keep the table from being read.
std::vector<std::string> SemicolonRefusal(const QsprTableText& table,
                                          const std::vector<long>& lines) {
    std::vector<std::string> refusal{
        "     it is a spreadsheet's CSV with semicolons between its columns as " +
        (lines.size() > 1
             ? "lines " + std::to_string(lines[0]) + " and " + std::to_string(lines[1]) + " show:"
             : "line " + std::to_string(lines[0]) + " shows:")};
    for (const long line : lines) refusal.push_back("     " + QuotedLine(table, line));
    refusal.insert(refusal.end(),
                   {"     A semicolon keeps nothing apart: in a QSPR table a name and its value "
                    "are kept apart",
                    "     by a TAB or blanks and decimals are written with a point (-0.82)."});
    AddWhatToSave(refusal);
    return refusal;
}

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// A UTF-16 text starts with its byte-order mark or, without one, holds a
// zero byte in most characters of one parity: the high byte of every ASCII
// character.  A UTF-8 text never starts with FF or FE, and a table with a
// stray NUL has far fewer.
bool IsUtf16Text(std::string_view text) {
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return true;
    const std::size_t pairs = text.size() / 2;
    if (pairs == 0) return false;
    std::size_t zeros[2] = {0, 0};
    for (std::size_t k = 0; k < 2 * pairs; ++k)
        if (text[k] == '\0') ++zeros[k % 2];
    return std::max(zeros[0], zeros[1]) * 2 > pairs;
}

}  // namespace

QsprTableText QsprTableOfText(std::string text) {
    QsprTableText table;
    table.utf16 = IsUtf16Text(text);
    // Editors on some systems open a UTF-8 file with a byte-order mark; it
    // would otherwise start the header's first word, or a first molecule's
    // name that names no output then.
    if (text.starts_with(kUtf8ByteOrderMark)) text.erase(0, kUtf8ByteOrderMark.size());
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        table.lines.emplace_back(line);
        start = end + 1;
    }
    ItemReader reader;
    reader.OpenText(std::move(text));
    long line = 1;
    std::size_t counted = 0;  // the LFs before this offset are counted in line
    const std::string_view all = reader.Text();
    while (!reader.AtEnd()) {
        const std::string_view item = reader.Next();
        if (item.empty()) continue;
        const std::size_t start = reader.LastItemStart();
        line += static_cast<long>(std::count(all.begin() + static_cast<long>(counted),
                                             all.begin() + static_cast<long>(start), '\n'));
        counted = start;
        table.items.emplace_back(item);
        table.itemLines.push_back(line);
    }
    return table;
}

std::vector<std::string> QsprTableRefusal(const QsprTableText& table) {
    const std::vector<std::string>& items = table.items;
    // Every other byte of it is 0: read as UTF-8 it would be refused for a
    // control character in the first name, which tells the user nothing.
    if (table.utf16)
        return TableRefusal(
            "it is UTF-16 text (a spreadsheet's \"Unicode text\"); save it as plain text "
            "(UTF-8).");
    if (items.empty()) return TableRefusal("the file holds no line.");
    // Before anything that counts its items: each of its lines is one or
    // several.  Semicolons first: where a comma is the decimal sign, the
    // header alone may hold one ("logS (mol/L, 25 C)") and every value
    // does.
    if (const std::vector<long> lines = JoinedLines(table, ';'); !lines.empty())
        return SemicolonRefusal(table, lines);
    if (const std::vector<long> lines = JoinedLines(table, ','); !lines.empty()) {
        std::vector<std::string> refusal{
            "     it is a table of comma-separated values (a spreadsheet's CSV) as line " +
                std::to_string(lines[0]) + " shows:",
            "     " + QuotedLine(table, lines[0]),
            "     In a QSPR table a name and its value are kept apart by a TAB or blanks."};
        AddWhatToSave(refusal);
        return refusal;
    }
    const std::size_t moleculeLines = items.size() - 1;
    if (moleculeLines == 0) return TableRefusal("it holds no molecule line after its header line.");
    if (moleculeLines > static_cast<std::size_t>(kMaxMoleculeLines))
        return TableRefusal("it holds more than 3000 molecule lines.");

    long calibration = 0;
    bool predictionSeen = false;
    for (std::size_t k = 1; k < items.size(); ++k) {
        const std::string& line = items[k];
        std::vector<std::string> tokens = SplitTokens(line);
        if (tokens.size() < 2) {
            // A line that holds a comma has a property, or a name, in
            // another piece than this one.
            const bool pieces = PiecesOfLineOf(table, k).size() > 1;
            return LineRefusal(table, k,
                               (pieces ? "a piece of line " : "line ") +
                                   std::to_string(table.itemLines[k]) +
                                   " has no property or ? after the molecule name:",
                               LookAlikeNote(line, true));
        }
        const std::string name = MoleculeNameOf(line);
        if (name.find('/') != std::string::npos)
            return LineRefusal(table, k,
                               "the molecule name " + name + " " + OnLineNumber(table, k) +
                                   " contains / and no file name may hold it:");
        // A NUL would end the file name early (and open another file), and
        // no other control character belongs in a file name either.
        const auto control = std::find_if(name.begin(), name.end(), IsControlCharacter);
        if (control != name.end())
            return LineRefusal(table, k,
                               "the molecule name " + Printable(name) + " " +
                                   OnLineNumber(table, k) + " contains a control character (code " +
                                   std::to_string(static_cast<unsigned char>(*control)) +
                                   ") and no file name may hold one:");
        if (IsPredictionLine(line)) {
            predictionSeen = true;
            continue;
        }
        // The class of a line is its last character: a "?" with more after
        // it (a third column such as a CAS number) makes a measured line.
        if (tokens[1] == "?")
            return LineRefusal(table, k,
                               "the molecule " + name + " " + OnLineNumber(table, k) +
                                   " has ? for its property but more after the ?:",
                               {"A line to predict must end with its ?; here " +
                                Quoted(AfterTheQuestionMark(line)) + " follows it."});
        if (predictionSeen)
            return LineRefusal(table, k,
                               "the molecule lines ending with ? must follow all the other "
                               "molecule lines; line " +
                                   std::to_string(table.itemLines[k]) + " comes after one:");
        double value;
        if (!ParseStrictNumber(tokens[1], value))
            return LineRefusal(table, k,
                               "the property of the molecule " + name + " " +
                                   OnLineNumber(table, k) + " is not a number:",
                               LookAlikeNote(tokens[1], false));
        ++calibration;
    }
    if (calibration < 2)
        return TableRefusal("it needs at least two molecules with a measured property; it has " +
                            std::to_string(calibration) + ".");
    return {};
}

namespace {

// The table, read as every input file is; false when it cannot be read,
// and `error` says why.
bool ReadTable(Run& run, QsprTableText& table, FileError& error) {
    std::string text;
    if (!ReadRegularFile(run.PathOf(run.TableFileName), text, run.Files(), FileAccess::ReadInput,
                         &error))
        return false;
    table = QsprTableOfText(std::move(text));
    return true;
}

// Every output the table names is one of the run's inputs before the report
// is made: an output kept under the report's name (and read through a link
// at its own) would otherwise be replaced by the report.  Looked at by
// name, never opened; a name that holds nothing is passed over, and so is
// one with a NUL, which the system would read cut short there (the table is
// refused for it).
void NoteNamedOutputs(Run& run, const std::vector<std::string>& items) {
    for (std::size_t k = 1; k < items.size(); ++k) {
        const std::string name = MoleculeNameOf(items[k]);
        if (name.find('\0') == std::string::npos)
            run.Inputs.NoteFileAt(run.PathOf(MopacOutputFileName(name)));
    }
}

// The first line is the header by rule, whatever it holds.  A table written
// without one would lose its first molecule without a word: say so when the
// header reads as a molecule line, a number or ? as its second word, whether
// or not an output of that name is in the folder (one that differs in case,
// or is missing, loses the molecule all the same).  Without that output the
// line may be a header after all, and the molecule needs it to be analyzed;
// listed again further on, the molecule is in the run by that line.
void NoteHeaderThatReadsAsAMolecule(Run& run, const QsprTableText& table) {
    const std::vector<std::string> tokens = SplitTokens(table.items.front());
    if (tokens.size() < 2) return;
    double value;
    if (tokens[1] != "?" && !ParseStrictNumber(tokens[1], value)) return;
    const std::string name = Printable(tokens[0]);
    std::vector<std::string> laterLines;
    for (std::size_t k = 1; k < table.items.size(); ++k)
        if (MoleculeNameOf(table.items[k]) == tokens[0])
            laterLines.push_back(std::to_string(table.itemLines[k]));
    // A name no file of the folder can have is not looked for.
    const bool outputHere = std::none_of(tokens[0].begin(), tokens[0].end(), IsControlCharacter) &&
                            tokens[0].find('/') == std::string::npos &&
                            RegularFileAt(run.PathOf(MopacOutputFileName(tokens[0])));
    std::vector<std::string> lines{
        "", "ATTENTION!", "     The first line of the table is taken as its header line:",
        "     " + Quoted(table.lines[static_cast<std::size_t>(table.itemLines[0] - 1)])};
    if (!laterLines.empty())
        lines.push_back("     so this line is not in this run; " + name + " is in it from line" +
                        (laterLines.size() > 1 ? "s " : " ") + Enumeration(laterLines) + ".");
    else if (outputHere)
        lines.push_back("     so the molecule " + name +
                        " is not in this run; to analyze it put a header line first.");
    else
        lines.insert(lines.end(),
                     {"     so if " + name +
                          " is a molecule it is not in this run; to analyze it put "
                          "a header line first",
                      "     and its output " + MopacOutputFileName(name) + " in the folder."});
    // Said either way: a note the report cannot take is kept with its
    // unwritten lines, which the results window lists.
    static_cast<void>(AppendToReport(run, lines));
}

// Two lines that name one molecule are two molecules of the run, each with
// its row, its fit and its prediction, as the table says; but a molecule
// counted twice is most often a line pasted twice, so the report names
// every such molecule with its lines.  Names compare as written, byte for
// byte: "Hexane" and "hexane" are two molecules.
void NoteRepeatedMolecules(Run& run, const QsprTableText& table) {
    std::vector<std::string> names;  // in the order first met
    // Each name's lines in order, with how often it stands on each: commas
    // may put it on one line twice.
    std::map<std::string, std::vector<std::pair<long, int>>> linesOf;
    for (std::size_t k = 1; k < table.items.size(); ++k) {
        const std::string name = MoleculeNameOf(table.items[k]);
        std::vector<std::pair<long, int>>& lines = linesOf[name];
        if (lines.empty()) names.push_back(name);
        const long line = table.itemLines[k];
        if (!lines.empty() && lines.back().first == line)
            ++lines.back().second;
        else
            lines.push_back({line, 1});
    }
    const auto times = [](int count) {
        return count == 2 ? std::string("twice") : std::to_string(count) + " times";
    };
    std::vector<std::string> note;
    for (const std::string& name : names) {
        const std::vector<std::pair<long, int>>& lines = linesOf[name];
        if (lines.size() == 1 && lines[0].second > 1) {
            note.push_back("     " + Printable(name) + " is " + times(lines[0].second) +
                           " on line " + std::to_string(lines[0].first));
        } else if (lines.size() > 1) {
            std::vector<std::string> listed;
            for (const auto& [line, count] : lines)
                listed.push_back(std::to_string(line) +
                                 (count > 1 ? " (" + times(count) + ")" : std::string()));
            note.push_back("     " + Printable(name) + " is on lines " + Enumeration(listed));
        }
    }
    if (note.empty()) return;
    note.insert(note.begin(), {"", "ATTENTION!",
                               "     The table lists these molecules more than once; each of "
                               "their lines counts as a molecule:"});
    // A failed append is kept in ReportWriteFailure and shown once.
    static_cast<void>(AppendToReport(run, note));
}

bool AnalyzeAndCountTable(Run& run, bool readable, const FileError& readError,
                          const QsprTableText& table) {
    // The note comes first, so that a refusal it explains (a single measured
    // molecule, no molecule line) follows it.
    if (readable && !table.utf16 && !table.items.empty())
        NoteHeaderThatReadsAsAMolecule(run, table);
    const std::vector<std::string> refusal =
        readable ? QsprTableRefusal(table)
                 : TableRefusal("the file cannot be read: " + readError.Reason() + ".");
    if (!refusal.empty()) {
        std::vector<std::string> lines{"     The QSPR table " + run.TableFileName +
                                       " cannot be analyzed:"};
        lines.insert(lines.end(), refusal.begin(), refusal.end());
        // Refused either way; a block the report cannot take is said in the
        // results window.
        static_cast<void>(AppendAttentionBlock(run, lines));
        return false;
    }
    NoteRepeatedMolecules(run, table);

    const std::vector<std::string>& items = table.items;
    run.TableLines.Dimension(kMaxMoleculeLines);
    for (std::size_t k = 0; k < items.size(); ++k) run.TableLines(static_cast<long>(k)) = items[k];
    run.TableLineCount = static_cast<long>(items.size()) - 1;

    long n = 0, m = 0;
    for (long k = 1; k <= run.TableLineCount; ++k) {
        if (IsPredictionLine(items[static_cast<std::size_t>(k)]))
            ++m;
        else
            ++n;
    }
    run.CalibrationCount = n;
    run.PredictionCount = m;
    SetRunParameters(run);
    return true;
}

}  // namespace

bool StartRun(Run& run) {
    // The report must not take the place of any file the run reads: the
    // table, "descript.txt" and the outputs the table names are known as
    // inputs before it is made.  The table is read first for the outputs'
    // names; what it holds is judged once the report can say so.
    run.Inputs.Clear();
    run.Inputs.NoteFileAt(run.PathOf(run.TableFileName));
    run.Inputs.NoteFileAt(run.PathOf(kDescriptorNamesFile));
    QsprTableText table;
    bool readable = false;
    FileError readError;
    // A fault while the table is read is told once the report can take it.
    std::exception_ptr fault;
    try {
        readable = ReadTable(run, table, readError);
        NoteNamedOutputs(run, table.items);
    } catch (...) {
        fault = std::current_exception();
    }
    // Without a report nothing the run finds could be kept: the results
    // window names the folder and the reason instead.
    if (!CreateReport(run, ReportHeaderLines(run))) {
        run.ReportWriteFailure += " Nothing was computed.";
        return false;
    }
    bool accepted = false;
    RunGuarded(run, [&] {
        if (fault) std::rethrow_exception(fault);
        accepted = AnalyzeAndCountTable(run, readable, readError, table);
    });
    return accepted;
}

}  // namespace talmiro
