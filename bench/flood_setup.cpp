// A setup tool that does nothing but talk: a phase, a million distinct progress lines as fast as it can
// write them, and completion.

#include <cstdio>
#include <string>

int main()
{
    std::string out = "STEP copy\n";
    out.reserve(1 << 20);
    for (int line = 1; line <= 1000000; ++line) {
        char text[32];
        int length = std::snprintf(text, sizeof text, "PROGRESS %d.%04d\n", line / 10000, line % 10000);
        out.append(text, static_cast<size_t>(length));
        if (out.size() > (1 << 20) - 64) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    out += "DONE\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
