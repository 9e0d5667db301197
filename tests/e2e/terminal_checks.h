// What the terminal tests expect of a run of singles.txt, and of the terminal's settings
// once the program has let go of it.
#pragma once

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "sjis.h"

inline const std::vector<std::string> SINGLES = {PUZZLES_DIR "/singles.txt"};
inline const std::vector<std::string> C_LOCALE = {"LC_ALL=C"};

// The first hint of singles.txt, a 1 in column 1, in its three stages.
inline const std::string FIRST_HINT[] = {
    sjis("\n\n縦1列目に注目してください"),
    sjis("\n数1に注目してください"),
    sjis("\n縦1列目では、(5,1)以外では1を入れられる場所がありません"),
};

// The settings of a new terminal, as the program found its own.
inline struct termios fresh_terminal_settings() {
    int master = -1;
    int slave = -1;
    struct termios settings = {};
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        ADD_FAILURE() << "openpty failed";
        return settings;
    }
    tcgetattr(slave, &settings);
    close(slave);
    close(master);
    return settings;
}

inline std::vector<int> control_characters(const struct termios& settings) {
    return std::vector<int>(settings.c_cc, settings.c_cc + NCCS);
}

inline void expect_same_settings(const struct termios& now, const struct termios& before) {
    EXPECT_EQ(now.c_iflag, before.c_iflag);
    EXPECT_EQ(now.c_oflag, before.c_oflag);
    EXPECT_EQ(now.c_cflag, before.c_cflag);
    EXPECT_EQ(now.c_lflag, before.c_lflag);
    EXPECT_EQ(control_characters(now), control_characters(before));
    EXPECT_EQ(cfgetispeed(&now), cfgetispeed(&before));
    EXPECT_EQ(cfgetospeed(&now), cfgetospeed(&before));
}

inline void expect_settings_as_found(const struct termios& now) {
    expect_same_settings(now, fresh_terminal_settings());
}
