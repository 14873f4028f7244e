// The encoder module's mask choice on the symbols of dense business cards and of URLs:
// processor microseconds per symbol for the eight penalties and the remask.
// Target: below 100 µs a symbol for the 61-module card (125 µs before the population count
// was the processor's own instruction and the wide-finder check was narrowed).
//
//   mask_choice_bench [--rounds N]
#include "MaskChoice.h"

#include <qrencode.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern "C" QRcode *QRcode_encodeMask(QRinput *input, int mask);

namespace {

// This thread's processor time: the machine may be shared.
double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A symbol encoded with mask 0, as the module encodes it before choosing.
std::vector<unsigned char> maskZeroSymbol(const std::string &bytes, int &width) {
    QRinput *input = QRinput_new2(0, QR_ECLEVEL_M);
    QRinput_append(input, QR_MODE_8, static_cast<int>(bytes.size()),
                   reinterpret_cast<const unsigned char *>(bytes.data()));
    QRcode *code = QRcode_encodeMask(input, 0);
    QRinput_free(input);
    width = code->width;
    std::vector<unsigned char> modules(code->data, code->data + static_cast<std::size_t>(width) * width);
    QRcode_free(code);
    return modules;
}

double microsecondsPerSymbol(const std::vector<std::vector<unsigned char>> &symbols,
                             const std::vector<int> &widths, int rounds) {
    std::vector<unsigned char> work;
    int checksum = 0;
    const double start = cpuSeconds();
    for (int round = 0; round < rounds; ++round)
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            work = symbols[i];
            checksum += pt::applyBestMask(work.data(), widths[i], QR_ECLEVEL_M);
        }
    const double seconds = cpuSeconds() - start;
    if (checksum < 0)
        std::puts("a symbol was refused");
    return seconds * 1e6 / (double(rounds) * double(symbols.size()));
}

} // namespace

int main(int argc, char **argv) {
    int rounds = 20;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::atoi(argv[i + 1]);

    std::vector<std::vector<unsigned char>> cards, urls;
    std::vector<int> cardWidths, urlWidths;
    for (int n = 0; n < 200; ++n) {
        const std::string i = std::to_string(n);
        int width = 0;
        cards.push_back(maskZeroSymbol(
            "BEGIN:VCARD\nVERSION:3.0\nN:Zhang;San" + i +
                "\nORG:Velquen Technology Co., Ltd.\nTITLE:Sales Manager\nTEL;TYPE=WORK:010-6275" + i +
                "\nTEL;TYPE=CELL:1380013" + i + "\nADR;TYPE=WORK:;;Zhongguancun Street " + i +
                ";Haidian;Beijing\nEMAIL:zhang" + i + "@example.com\nURL:https://example.com/" + i +
                "\nEND:VCARD",
            width));
        cardWidths.push_back(width);
        urls.push_back(maskZeroSymbol("https://example.com/item/" + i, width));
        urlWidths.push_back(width);
    }
    const double card = microsecondsPerSymbol(cards, cardWidths, rounds);
    const double url = microsecondsPerSymbol(urls, urlWidths, rounds * 4);
    std::printf("mask choice, card (%d modules wide): %.1f us a symbol (target < 100)\n", cardWidths[0],
                card);
    std::printf("mask choice, URL (%d modules wide):  %.1f us a symbol\n", urlWidths[0], url);
    return 0;
}
