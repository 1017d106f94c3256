// The compact line store against the plainest model of a page: a list of strings. Edits jump
// forwards and backwards over the page, so that the shift of line starts still owed by one edit
// meets the next one on either side.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "editor/TextLines.h"

namespace plumet::test {
namespace {

using Model = std::vector<std::u16string>;

// Answers where the text put in ends.
TLineCol replaceInModel(Model& model, TLineCol from, TLineCol to, const std::u16string& text) {
    const std::u16string head = model[size_t(from.line)].substr(0, size_t(from.col));
    const std::u16string tail = model[size_t(to.line)].substr(size_t(to.col));
    Model pieces{std::u16string()};
    for (size_t at = 0; at < text.size(); ++at) {
        const char16_t c = text[at];
        if (c != u'\r' && c != u'\n' && c != u'\u2028') {
            pieces.back() += c;
            continue;
        }
        if (c == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') ++at;
        pieces.emplace_back();
    }
    const int32_t lastLine = from.line + int32_t(pieces.size()) - 1;
    pieces.front() = head + pieces.front();
    const auto endCol = int32_t(pieces.back().size());
    pieces.back() += tail;
    model.erase(model.begin() + from.line, model.begin() + to.line + 1);
    model.insert(model.begin() + from.line, pieces.begin(), pieces.end());
    return {lastLine, endCol};
}

void expectSame(const TTextLines& lines, const Model& model) {
    ASSERT_EQ(lines.count(), int32_t(model.size()));
    uint32_t total = 0;
    for (size_t i = 0; i < model.size(); ++i) {
        ASSERT_EQ(lines.line(int32_t(i)).view(), model[i]) << "line " << i;
        total += uint32_t(model[i].size());
    }
    EXPECT_EQ(lines.totalLength(), total);
}

class Random {
public:
    int32_t below(int32_t n) { return int32_t(engine_() % uint32_t(n)); }
    TLineCol posIn(const Model& model) {
        const int32_t line = below(int32_t(model.size()));
        return {line, below(int32_t(model[size_t(line)].size()) + 1)};
    }
    std::u16string text() {
        static const std::u16string pieces[] = {u"", u"x", u"abc", u"\r\n", u"\n", u"\r", u"\u2028", u"a\r\nb", u"\r\r\n", u"\n\nq"};
        std::u16string out;
        for (int32_t n = below(3); n >= 0; --n) out += pieces[below(10)];
        return out;
    }

private:
    std::mt19937 engine_{20240611};
};

} // namespace

TEST(TextLines, ScatteredEditsKeepEveryLineWhereTheModelHasIt) {
    TTextLines lines;
    Model model{std::u16string()};
    lines.addFirstLine();
    Random random;
    // A page of many lines first, so that edits land far apart.
    std::u16string start;
    for (int i = 0; i < 300; ++i) start += u"line " + std::u16string(size_t(i % 7), u'*') + u"\r\n";
    lines.replace({0, 0}, {0, 0}, start);
    replaceInModel(model, {0, 0}, {0, 0}, start);
    expectSame(lines, model);
    for (int step = 0; step < 2000; ++step) {
        TLineCol from = random.posIn(model), to = random.posIn(model);
        if (to < from) std::swap(from, to);
        // Mostly short ranges, as editing makes them; now and then a long one.
        if (step % 10 != 0 && to.line > from.line + 2) to = {from.line, std::min(from.col + 2, int32_t(model[size_t(from.line)].size()))};
        const std::u16string text = random.text();
        const TLineCol end = lines.replace(from, to, text);
        const TLineCol expectedEnd = replaceInModel(model, from, to, text);
        SCOPED_TRACE("step " + std::to_string(step));
        ASSERT_NO_FATAL_FAILURE(expectSame(lines, model));
        ASSERT_EQ(end, expectedEnd);
    }
}

} // namespace plumet::test
