// Makes the built-in names table from a running service (the real one or the local
// stand-in): every species, type, move, ability, version, item and location with its
// names, written compressed as the program reads it (service/names_table.h).
//
//   velmoria_names_tool BASE_URL OUTPUT
//
// BASE_URL is the service's address, ending in "api/v2/". The file is written whole
// or not at all; when any listing or answer fails, each failure is reported and
// nothing is written. `make names-table` runs it.
#include "names_collection.h"
#include "service/names_table.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QString>

#include <iostream>
#include <map>
#include <string>

namespace {

using namespace velmoria;

// The failures shown before "and N more".
constexpr std::size_t SHOWN_FAILURES = 20;

int fail(const std::string& why) {
    std::cerr << "velmoria_names_tool: " << why << "; no table written\n";
    return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: velmoria_names_tool BASE_URL OUTPUT\n";
        return 2;
    }
    std::string base_url = argv[1];
    if (!base_url.ends_with('/')) {
        base_url += '/';
    }
    const QString output = QString::fromLocal8Bit(argv[2]);

    const NamesCollection collection = collect_names(base_url);
    if (!collection.failures.empty()) {
        for (std::size_t at = 0; at < collection.failures.size() && at < SHOWN_FAILURES; ++at) {
            std::cerr << collection.failures[at] << '\n';
        }
        if (collection.failures.size() > SHOWN_FAILURES) {
            std::cerr << "and " << collection.failures.size() - SHOWN_FAILURES << " more\n";
        }
        return fail(std::to_string(collection.failures.size()) + " answers failed");
    }

    const std::string text = NamesTable::write(collection.entries);
    const QByteArray compressed =
        qCompress(QByteArray(text.data(), static_cast<qsizetype>(text.size())), 9);
    // What the program will read: the same entries, or the file is not worth writing.
    std::string failure;
    if (NamesTable::read(compressed, &failure).entries() != collection.entries) {
        return fail("the table does not read back as written" +
                    (failure.empty() ? std::string() : ": " + failure));
    }
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly) || file.write(compressed) != compressed.size() ||
        !file.commit()) {
        return fail("cannot write " + output.toStdString() + ": " +
                    file.errorString().toStdString());
    }

    std::map<NameKind, std::size_t> counts;
    for (const TableName& entry : collection.entries) {
        ++counts[entry.kind];
    }
    std::cout << output.toStdString() << ": " << collection.entries.size() << " entries (";
    for (const auto& [kind, count] : counts) {
        std::cout << (kind == counts.begin()->first ? "" : ", ") << count << ' ' << kind_path(kind);
    }
    std::cout << "), " << compressed.size() / 1024 << " KB\n";
    return 0;
}
