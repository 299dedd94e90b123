/*
 * Checks that TarnException reports through what() the text it was built with, whether caught as
 * itself, as std::exception or through a subclass. The C string it reports ends at the first
 * embedded null character.
 */
#include "tools/Exceptions.hpp"

#include <gtest/gtest.h>

#include <string>

using Tarn::Tools::Exceptions::TarnException;

TEST(TarnException, EmptyMessageGivesEmptyText)
{
    TarnException e("");
    EXPECT_STREQ(e.what(), "");
}

TEST(TarnException, SameTextThroughBaseReference)
{
    try
    {
        throw TarnException("Expression evaluation failed...");
    }
    catch (std::exception const& e)
    {
        EXPECT_STREQ(e.what(), "Expression evaluation failed...");
        // 31 characters: the whole text is kept, trailing dots included.
        EXPECT_EQ(std::string(e.what()).size(), 31u);
    }
}

TEST(TarnException, EmbeddedZeroEndsTheText)
{
    std::string message("abc");
    message.push_back('\0');
    message += "def";
    TarnException e(message);
    EXPECT_STREQ(e.what(), "abc");
}

TEST(TarnException, SubclassCaughtAsBaseKeepsMessage)
{
    struct Derived : TarnException
    {
        using TarnException::TarnException;
    };
    try
    {
        throw Derived("out of bounds: 3.5");
    }
    catch (TarnException const& e)
    {
        EXPECT_STREQ(e.what(), "out of bounds: 3.5");
    }
}
