/*
 * Tests wait_key, the pause that reads scripted keys. The fixture loads a puzzle and records what
 * show_board and show_candidates print, so each test can compare the captured output with those
 * views. B or H in either case prints a view and keeps the pause going, and other keys end it
 * silently and land in last_key. After a or A no more keys are read, and q, Q or a line feed exits
 * with status 0.
 */
#include "console/key_prompt.h"

#include <gtest/gtest.h>

#include "console/views.h"
#include "console_fixture.h"

namespace {

class KeyPrompt : public ConsoleTest {
  protected:
    std::string board_view, candidate_view;

    void SetUp() override {
        ConsoleTest::SetUp();
        load("400090100020000000000000000000000000000050000000000000000000000000000000000000008");
        show_board();
        board_view = captured();
        // Cleared so that captured() holds only what wait_key prints.
        captured().clear();
        show_candidates();
        candidate_view = captured();
        captured().clear();
    }
};

TEST_F(KeyPrompt, ViewKeysPrintAndTheSamePauseGoesOn) {
    script({'B', 'H', 'b', 'h', ' '});
    wait_key();
    EXPECT_EQ(captured(), board_view + candidate_view + board_view + candidate_view);
    EXPECT_EQ(last_key, ' ');
}

TEST_F(KeyPrompt, OtherKeysEndThePauseSilently) {
    // Enter, Ctrl+C, Escape, a byte over 127, the 0 of a key without a character, no terminal.
    for (int key : {13, 3, 27, 0xe3, 0, -1, int{'x'}, int{'a'}}) {
        last_key = ' ';
        script({key});
        wait_key();
        // Through the cast, the -1 of no terminal is expected as 255.
        EXPECT_EQ(last_key, static_cast<unsigned char>(key)) << key;
    }
    EXPECT_EQ(captured(), "");
}

TEST_F(KeyPrompt, TheSecondCodeOfAnArrowActsAtTheNextPause) {
    script({0, 72, ' '});  // Up: 0, then its scan code 72, which is "H"
    wait_key();
    EXPECT_EQ(captured(), "");
    // The 72 left over reads as H here, so this pause prints the candidates before the space ends
    // it.
    wait_key();
    EXPECT_EQ(captured(), candidate_view);
}

TEST_F(KeyPrompt, AutomaticModeReadsNoMoreKeys) {
    for (char key : {'a', 'A'}) {
        last_key = ' ';
        keys_read = 0;
        script({key});
        wait_key();  // the "a" itself ends this pause like any key
        for (int i = 0; i < 5; i++) wait_key();
        EXPECT_EQ(keys_read, 1) << static_cast<char>(key);
    }
    EXPECT_EQ(captured(), "");
}

using KeyPromptDeathTest = KeyPrompt;

TEST_F(KeyPromptDeathTest, QuitKeysEndTheProcessWithStatusZero) {
    for (int key : {int{'q'}, int{'Q'}, int{'\n'}}) {
        EXPECT_EXIT(
            {
                script({'b', key});
                wait_key();
            },
            ::testing::ExitedWithCode(0), "")
            << key;
    }
}

}  // namespace
