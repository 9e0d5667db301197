#include "console/texts.h"

#include <gtest/gtest.h>

#include <string>

#include "sjis.h"

namespace {

// The banner's bytes, written out by hand from the Shift_JIS code table.
TEST(Texts, BannerBytes) {
    const unsigned char expected[] = {
        0x0a, 0x83, 0x7d, 0x83, 0x58, 0x83, 0x81, 0x83, 0x4e, 0x83, 0x8a, 0x76, 0x2d, 0x31,
        0x2e, 0x30, 0x20, 0x28, 0x32, 0x30, 0x30, 0x38, 0x2d, 0x34, 0x2d, 0x31, 0x36, 0x29,
        0x0a, 0x81, 0x69, 0x91, 0xb1, 0x82, 0xab, 0x82, 0xcd, 0x83, 0x58, 0x83, 0x79, 0x81,
        0x5b, 0x83, 0x58, 0x83, 0x4c, 0x81, 0x5b, 0x2c, 0x94, 0xd5, 0x96, 0xca, 0x82, 0xcd,
        0x27, 0x42, 0x27, 0x81, 0x41, 0x83, 0x71, 0x83, 0x93, 0x83, 0x67, 0x8f, 0xee, 0x95,
        0xf1, 0x82, 0xcd, 0x27, 0x48, 0x27, 0x81, 0x41, 0x8e, 0xa9, 0x93, 0xae, 0x89, 0xf1,
        0x93, 0x9a, 0x82, 0xcd, 0x27, 0x41, 0x27, 0x81, 0x6a, 0x0a};
    EXPECT_EQ(std::string(texts[TEXT_BANNER]),
              std::string(reinterpret_cast<const char*>(expected), sizeof expected));
}

// 能 and 表 end in the byte 0x5C; the build must keep it as a byte, not an escape.
TEST(Texts, TrailByteBackslashSurvives) {
    EXPECT_EQ(std::string(texts[TEXT_CANDIDATE_HEADING]),
              "\n<<<\x93\xfc\x82\xe9\x89\xc2\x94\x5c\x90\xab\x82\xcc\x82\xa0\x82\xe9\x90\x94\x8e"
              "\x9a\x82\xcc\x88\xea\x97\x97\x95\x5c>>>");
}

struct Expected {
    TextId id;
    const char* utf8;
};

// Every text, in Japanese as it should read.
const Expected EVERY_TEXT[] = {
    {TEXT_BANNER,
     "\nマスメクリv-1.0 "
     "(2008-4-16)\n（続きはスペースキー,盤面は'B'、ヒント情報は'H'、自動回答は'A'）\n"},
    {TEXT_SHORT_INPUT, "\nデータが足りません"},
    {TEXT_INITIAL_STATE, "初期状態"},
    {TEXT_CANDIDATE_HEADING, "\n<<<入る可能性のある数字の一覧表>>>"},
    {TEXT_ADVANCED_PUZZLE, "\n\n＜＜上級問題です＞＞"},
    {TEXT_REPORT_COLUMNS, "\n縦%d,%d,%d列で、数字 %d の入る可能性を修正します"},
    {TEXT_REPORT_ROWS, "\n横%d,%d,%d行で、数字 %d の入る可能性を修正します"},
    {TEXT_REPORT_ROW_PAIR, "\n横%d行目に、%d と %d の双子があります"},
    {TEXT_REPORT_COLUMN_PAIR, "\n縦%d列目に、%d と %d の双子があります"},
    {TEXT_REPORT_BOX_PAIR, "\n小領域(%d,%d)に、%d と %d の双子があります"},
    {TEXT_LOOK_AT_COLUMN_FIRST, "\n\n縦%d列目に注目してください"},
    {TEXT_LOOK_AT_ROW_FIRST, "\n\n横%d行目に注目してください"},
    {TEXT_LOOK_AT_BOX_FIRST, "\n\n小領域(%d,%d)に注目してください"},
    {TEXT_LOOK_AT_NUMBER, "\n数%dに注目してください"},
    {TEXT_LOOK_AT_COLUMN, "\n縦%d列目に注目してください"},
    {TEXT_COLUMN_SINGLE_CELL, "\n縦%d列目では、(%d,%d)以外では%dを入れられる場所がありません"},
    {TEXT_ROW_SINGLE_CELL, "\n横%d行目では、(%d,%d)以外では%dを入れられる場所がありません"},
    {TEXT_BOX_SINGLE_CELL, "\n小領域内の(%d,%d)以外では%dを入れられる場所がありません"},
    {TEXT_ONLY_VALUE_CELL, "\n(%d,%d)には、%d以外の値を入れられません"},
    {TEXT_SOLVED, "\n\n ＜＜数独パズル完成です＞＞"},
    {TEXT_GIVE_UP, "\n\n 私も何処に置いたらよいのかわからないのでヒントが出せません。ごめんなさい"},
    {TEXT_CURRENT_POSITION, "\n現在の局面は以下のとおりです\n"},
    {TEXT_HELP,
     "使い方: masumekuri 問題ファイル\n"
     "        masumekuri --help | --version\n"
     "数独の問題を読み込み、次に数字が入るマスとその理由を一手ずつ説明します。\n"
     "\n"
     "問題ファイル\n"
     "  81個の数字を、左上のマスから右へ、上の行から順に並べます。空きマスは 0 です\n"
     "  （「.」は空きマスになりません）。数字以外の文字は読み飛ばします。\n"
     "\n"
     "キー（Enter は不要です）\n"
     "  スペースなど  続きを表示\n"
     "  B             盤面を表示\n"
     "  H             ヒント情報（各マスに入る可能性のある数字の一覧表）を表示\n"
     "  A             自動回答（最後まで止まらずに進めます）\n"
     "  Q、Ctrl+J     終了\n"
     "\n"
     "終了ステータス\n"
     "  0  キーで終了した\n"
     "  1  説明が最後まで終わった\n"
     "  2  実行できなかった（問題ファイルが読めない、数字が足りないなど）\n"},
};

TEST(Texts, EveryTextIsItsJapaneseInShiftJis) {
    ASSERT_EQ(sizeof EVERY_TEXT / sizeof EVERY_TEXT[0], static_cast<std::size_t>(TEXT_COUNT));
    for (const Expected& text : EVERY_TEXT) {
        EXPECT_EQ(std::string(texts[text.id]), sjis(text.utf8)) << text.utf8;
    }
}

}  // namespace
