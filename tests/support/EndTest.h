#pragma once
#include <gtest/gtest.h>

#include <source_location>
#include <string>

namespace nltest {

// Ends the running test at once with a fatal failure at `where`. A helper that waits for a
// scene, a popup or a state and gives up calls it, so its test never carries on into what
// never came (a null scene); GoogleTest takes the exception as the failure it already reported
// and goes on with TearDown and the next test. Only for the thread that runs the tests.
[[noreturn]] inline void endTest(const std::string& why,
                                 std::source_location where = std::source_location::current())
{
    GTEST_MESSAGE_AT_(where.file_name(), static_cast<int>(where.line()), why.c_str(),
                      ::testing::TestPartResult::kFatalFailure);
    throw ::testing::AssertionException(::testing::TestPartResult(
        ::testing::TestPartResult::kFatalFailure, where.file_name(), static_cast<int>(where.line()), why.c_str()));
}

// The object, or the end of the test when there is none.
template <class T>
T& need(T* p, const std::string& what, std::source_location where = std::source_location::current())
{
    if (!p)
        endTest("no " + what, where);
    return *p;
}

} // namespace nltest
