// qdfdump FILE.qdf [-o TEXT] [-x DIR]: prints a QDF report in the text form (tools/README.md), read
// through the node streamer with its whole tree. -o writes the text to a file instead of standard
// output; -x writes the attachments into DIR and names them by file instead of printing them inline.
// Exit code 0 on success, 1 when the command line is wrong or the file cannot be read (with the
// loader's message).

#include <unistd.h>

#include <climits>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "core/OEBase.h"
#include "core/TExBase.h"
#include "platform/RegularFile.h"
#include "tools/TReportExtractor.h"

int main(int argc, char** argv) {
    std::string input, output;
    TDumpOptions options;
    bool bad = false;
    for (int i = 1; i < argc && !bad; ++i) {
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc)
            output = argv[++i];
        else if (std::strcmp(argv[i], "-x") == 0 && i + 1 < argc)
            options.extractDir = argv[++i];
        else if (input.empty() && argv[i][0] != '-')
            input = argv[i];
        else
            bad = true;
    }
    if (bad || input.empty()) {
        std::cerr << "usage: qdfdump FILE.qdf [-o TEXT] [-x DIR]\n";
        return 1;
    }
    try {
        std::string text = DumpQdf(input, options);
        if (output.empty()) {
            std::cout << text;
            return std::cout.good() ? 0 : 1;
        }
        if (WriteRegularFile(output.c_str(), text) != 0) {
            std::cerr << output << ": cannot be written\n";
            return 1;
        }
        return 0;
    } catch (const TExBase& e) {
        e.Print(std::cerr << input << ": ") << "\n";
    } catch (const OEBase& e) {
        e.Print(std::cerr << input << ": ") << "\n";
    } catch (const std::exception& e) {
        std::cerr << input << ": " << e.what() << "\n";
    }
    return 1;
}
