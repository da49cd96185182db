// Writes orvandel.xml from the settings table; the build runs it.
#include <cstdio>
#include <exception>
#include <fstream>

#include "packaging/saver_config.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.xml\n", argv[0]);
        return 2;
    }
    try {
        std::ofstream out(argv[1], std::ios::binary);
        out << orv::SaverConfigXml(orv::kSettingsTable);
        out.close();
        // Streams don't throw by default: a failed open, write or closing flush only sets a flag,
        // so one test after close() catches all three and the build gets exit status 1.
        if (!out) throw std::runtime_error("cannot write the file");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], e.what());
        return 1;
    }
    return 0;
}
