/*
 * Times two uses of the names table embedded as a Qt resource: building it from its compressed
 * bytes, and looking up typed names in it. Each loop gathers one time in milliseconds per pass,
 * and the collected times go to report with a target and a pass flag. A resource that is missing
 * or yields no entries, or names that all fail to match, end the process with status 1, so that no
 * figure is printed for work that was not done.
 */
#include "names_table_bench.h"

#include "bench_report.h"
#include "service/names_table.h"

#include <QFile>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace velmoria::bench {

void bench_names_table() {
    QFile file(QStringLiteral(":/velmoria/names-table.zz"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::cerr << "the built-in names table is missing\n";
        std::exit(1);
    }
    const QByteArray compressed = file.readAll();

    // Decompressing, splitting the lines and indexing every name, as on first use.
    std::vector<double> read_times;
    // A separate decompression, timed for comparison. The read below starts from the compressed
    // bytes again, so its time already includes this step and the two must not be added.
    std::vector<double> uncompress_times;
    std::size_t entries = 0;
    for (int run = 0; run < 21; ++run) {
        auto start = Clock::now();
        const QByteArray text = qUncompress(compressed);
        uncompress_times.push_back(ms_since(start));
        start = Clock::now();
        const NamesTable table = NamesTable::read(compressed);
        read_times.push_back(ms_since(start));
        entries = table.entries().size();
        // Checked after both clocks have stopped, so it adds nothing to either time.
        if (text.isEmpty() || entries == 0) {
            std::cerr << "the built-in names table does not read\n";
            std::exit(1);
        }
    }
    report("names table read (" + std::to_string(compressed.size() / 1024) + " KB, " +
               std::to_string(entries) + " entries: decompressed, split, indexed), median",
           fixed(median(read_times)) + " ms (decompressing " + fixed(median(uncompress_times)) +
               " ms)",
           "<= 30 ms", median(read_times) <= 30.0);

    // Names as players type them: Spanish with and without accents, English, an
    // identifier, a name of two kinds, and nothing known.
    const NamesTable table = NamesTable::read(compressed);
    const std::vector<std::string> typed = {
        "Psíquico", "psiquico",    "Lanzallamas", "PIKACHU",      "Mr. Mime",   "sirfetch'd",
        "Nidoran♀", "thunderbolt", "rayo",        "Intimidación", "mega-punch", "no existe"};
    std::vector<double> match_times;
    std::size_t found = 0;
    // 200 rounds of 12 names give 2,400 samples, so about 24 lie above the 99th percentile.
    for (int run = 0; run < 200; ++run) {
        for (const std::string& text : typed) {
            const auto start = Clock::now();
            // Adding up the sizes puts each result to use and feeds the check below, which looks
            // at the total because one of the names is meant to match nothing.
            found += table.match(text, SpanishVariant::spain).size();
            match_times.push_back(ms_since(start));
        }
    }
    if (found == 0) {
        std::cerr << "no typed name matched\n";
        std::exit(1);
    }
    // Testing the 99th percentile alone covers the median too, which cannot be larger.
    report("a typed name matched against the names table, median (99th percentile " +
               fixed(percentile(match_times, 0.99), 4) + " ms)",
           fixed(median(match_times), 4) + " ms", "<= 1 ms, 99th percentile too",
           percentile(match_times, 0.99) <= 1.0);
}

}  // namespace velmoria::bench
