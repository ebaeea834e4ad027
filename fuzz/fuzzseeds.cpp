// Runs one fuzz target without libFuzzer over the empty input and each file
// of its seed folder, as the fuzzer's first pass does:
//   fuzz_seeds TARGET FOLDER
// A target stops the program (abort) on an input it fails; otherwise the
// run ends with the count of inputs it took.
#include "fuzzseedtargets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

int feed(const omfuzz::SeedTarget& target, const QByteArray& bytes, const QString& what)
{
    std::fprintf(stderr, "%s: %s\n", target.name, what.toLocal8Bit().constData());
    return target.entry(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                        static_cast<std::size_t>(bytes.size()));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TARGET FOLDER\n", argv[0]);
        return 2;
    }
    const omfuzz::SeedTarget* target = nullptr;
    for (const omfuzz::SeedTarget& t : omfuzz::C_SeedTargets) {
        if (std::strcmp(t.name, argv[1]) == 0) {
            target = &t;
        }
    }
    if (target == nullptr) {
        std::fprintf(stderr, "no such fuzz target: %s\n", argv[1]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    if (!folder.exists()) {
        std::fprintf(stderr, "no seed folder: %s\n", argv[2]);
        return 2;
    }
    int count = 0;
    feed(*target, QByteArray(), QStringLiteral("(empty input)"));
    ++count;
    const QFileInfoList files =
        folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : files) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", info.filePath().toLocal8Bit().constData());
            return 1;
        }
        feed(*target, file.readAll(), info.fileName());
        ++count;
    }
    std::printf("%s: %d inputs taken\n", target->name, count);
    return 0;
}
