// The hand-off URL of the file-manager extension: only ASCII letters and digits stay as they are; every other
// byte, whatever could end the query or add a parameter to it included, is "%" and two upper-case digits.
#include "handoff_url.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::string urlFor(const char* path) {
    const std::unique_ptr<char, decltype(&std::free)> url(corvane_handoff_url(path), &std::free);
    return url ? std::string(url.get()) : std::string("(null)");
}

TEST(HandoffUrl, onlyLettersAndDigitsStayAsTheyAre) {
    struct Row {
        const char* name;
        const char* path;
        const char* url;
    };
    const Row rows[] = {
        {"example", "/Users/studio/Shoot 1", "corvaneview://new-folio?path=%2FUsers%2Fstudio%2FShoot%201"},
        {"dots and hyphens", "/a/b-c.d_e~f", "corvaneview://new-folio?path=%2Fa%2Fb%2Dc%2Ed%5Fe%7Ef"},
        {"query characters", "/s/A&B?c=d#e", "corvaneview://new-folio?path=%2Fs%2FA%26B%3Fc%3Dd%23e"},
        {"percent and plus", "/50% +1", "corvaneview://new-folio?path=%2F50%25%20%2B1"},
        {"already encoded text", "/x%2Fy", "corvaneview://new-folio?path=%2Fx%252Fy"},
        {"non-ASCII letters",
         "/S\xC3\xA9"
         "ance/\xD0\x96",
         "corvaneview://new-folio?path=%2FS%C3%A9ance%2F%D0%96"},
        {"line break and tab", "/two\nlines\t", "corvaneview://new-folio?path=%2Ftwo%0Alines%09"},
        {"quotes and shell characters", "/'$(x)`;\"", "corvaneview://new-folio?path=%2F%27%24%28x%29%60%3B%22"},
        {"high byte", "/\xFF", "corvaneview://new-folio?path=%2F%FF"},
        {"empty", "", "corvaneview://new-folio?path="},
    };
    for (const Row& row : rows) EXPECT_EQ(urlFor(row.path), row.url) << row.name;
    EXPECT_EQ(urlFor(nullptr), "(null)");
}

}  // namespace
