/*
 * Tests the logging helpers built on spdlog: level mapping, callback sinks on named loggers, error
 * routing and default-logger lookup. Each test takes a fresh name from uniqueName, because loggers
 * stay in spdlog's global registry across tests and a reused name would carry over earlier sinks
 * and levels. Repeated add_logger_callback calls for one name and mutex type return the same sink,
 * so callables accumulate on it and run in the order they were added.
 */
#include "tools/Logging.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace T = Tarn::Tools;

namespace {

// Collects every delivered record with the callback's tag prefixed, so tests can tell which
// callable got which text and in what order.
struct Received
{
    std::vector<std::pair<std::string, std::string>> records;

    T::LoggerCallback callback(std::string const& tag = "")
    {
        // Captures this, so the Received object must outlive every sink holding the callable.
        return [this, tag](std::string const& text, std::string const& colour) {
            records.emplace_back(tag + text, colour);
        };
    }
};

std::string uniqueName(std::string const& stem)
{
    // Function-local counter keeps names distinct within one run, e.g. cpp-level-1, then
    // cpp-level-2.
    static int counter(0);
    return "cpp-" + stem + "-" + std::to_string(++counter);
}

} // namespace

struct LevelCase
{
    int given;
    spdlog::level::level_enum expected;
};

class SetLoggerLevel : public ::testing::TestWithParam<LevelCase>
{
};

// The logger need not exist beforehand: after set_logger_level, spdlog::get finds it under the
// fresh name.
TEST_P(SetLoggerLevel, MapsByEquality)
{
    std::string const name(uniqueName("level"));
    T::set_logger_level(GetParam().given, name);
    EXPECT_EQ(spdlog::get(name)->level(), GetParam().expected);
}

// Only 0, 10, 20, 30, 40 and 50 map to their own levels; in-between or out-of-range values such as
// 25, -1 and 1 fall back to info.
INSTANTIATE_TEST_SUITE_P(Table, SetLoggerLevel,
                         ::testing::Values(LevelCase{0, spdlog::level::off}, LevelCase{10, spdlog::level::debug},
                                           LevelCase{20, spdlog::level::info}, LevelCase{25, spdlog::level::info},
                                           LevelCase{30, spdlog::level::warn}, LevelCase{40, spdlog::level::err},
                                           LevelCase{50, spdlog::level::critical}, LevelCase{-1, spdlog::level::info},
                                           LevelCase{1, spdlog::level::info}));

TEST(CallbackSink, OneSinkPerLoggerDispatchesInOrder)
{
    std::string const name(uniqueName("dispatch"));
    Received received;
    auto first(T::add_logger_callback(received.callback("a:"), name));
    auto second(T::add_logger_callback(received.callback("b:"), name));
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->callbackCount(), 2u);
    auto logger(spdlog::get(name));
    ASSERT_EQ(logger->sinks().size(), 2u);

    logger->set_level(spdlog::level::trace);
    logger->trace("t");
    logger->debug("d");
    logger->info("i");
    logger->warn("w");
    logger->error("e");
    logger->critical("c");
    // One colour per level from trace to critical, in the order logged; trace and info share
    // black.
    std::vector<std::string> const colours{"black", "green", "black", "orange", "red", "blue"};
    ASSERT_EQ(received.records.size(), 2 * colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i)
    {
        auto const& a(received.records[2 * i]);
        auto const& b(received.records[2 * i + 1]);
        // Each record starts with the tag and "[", ends in a newline and names the logger in
        // brackets; both callables see the same text after their two-character tag.
        EXPECT_EQ(a.first.rfind("a:[", 0), 0u) << a.first;
        EXPECT_EQ(b.first.substr(2), a.first.substr(2));
        EXPECT_EQ(a.first.back(), '\n');
        EXPECT_NE(a.first.find("[" + name + "]"), std::string::npos);
        EXPECT_EQ(a.second, colours[i]);
        EXPECT_EQ(b.second, colours[i]);
    }
}

// A throwing callable does not stop the last one, which still receives both records, and one error
// per record reaches the handler, holding the first failure's message and a "; ".
TEST(CallbackSink, FailuresReachTheErrorHandlerAfterEveryCallable)
{
    std::string const name(uniqueName("failing"));
    Received received;
    T::add_logger_callback(
        [](std::string const&, std::string const&) { throw std::runtime_error("first failure"); }, name);
    T::add_logger_callback(T::LoggerCallback(), name);
    T::add_logger_callback(received.callback(), name);
    auto logger(spdlog::get(name));
    std::vector<std::string> errors;
    logger->set_error_handler([&errors](std::string const& message) { errors.push_back(message); });

    logger->info("one");
    logger->info("two");
    EXPECT_EQ(received.records.size(), 2u);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("first failure"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("; "), std::string::npos) << errors[0];
}

TEST(CallbackSink, ClearedSinkReleasesCallablesAndStaysSilent)
{
    std::string const name(uniqueName("cleared"));
    auto calls(std::make_shared<int>(0));
    // The lambda owns a copy of calls, so use_count is 2 while the sink holds it.
    auto sink(T::add_logger_callback([calls](std::string const&, std::string const&) { ++*calls; }, name));
    auto logger(spdlog::get(name));
    logger->info("before");
    EXPECT_EQ(*calls, 1);
    EXPECT_EQ(calls.use_count(), 2);

    // Clearing releases the callable, so the count drops back to 1. Afterwards records reach
    // nothing and even a later addCallback leaves the count at 0.
    sink->clearCallbacks();
    EXPECT_EQ(calls.use_count(), 1);
    logger->info("after");
    sink->addCallback([calls](std::string const&, std::string const&) { ++*calls; });
    logger->info("after an add");
    EXPECT_EQ(*calls, 1);
    EXPECT_EQ(sink->callbackCount(), 0u);
}

TEST(CallbackSink, RecordWrittenByItsOwnCallableSkipsTheDeliveringSink)
{
    // Over a mutex its owner may take again; each record a callable writes to the logger still
    // reaches a second callback sink (of the standard mutex) but none of the delivering sink's
    // callables.
    std::string const name(uniqueName("reentrant"));
    auto logger(T::get_logger(name));
    Received own, other;
    T::add_logger_callback<std::recursive_mutex>(
        [&own, &logger](std::string const& text, std::string const& colour) {
            own.records.emplace_back(text, colour);
            // Logs again from inside delivery; the recursive mutex lets the same thread take the
            // sink's lock a second time.
            logger->warn("from inside");
        },
        name);
    T::add_logger_callback<std::recursive_mutex>(own.callback("second:"), name);
    T::add_logger_callback(other.callback(), name);

    logger->info("outer");
    // own holds one outer record per callable. other receives the inner warn before the outer
    // info, because the inner record is delivered first.
    ASSERT_EQ(own.records.size(), 2u);
    EXPECT_NE(own.records[1].first.find("second:"), std::string::npos);
    ASSERT_EQ(other.records.size(), 2u);
    EXPECT_NE(other.records[0].first.find("from inside"), std::string::npos) << other.records[0].first;
    EXPECT_NE(other.records[1].first.find("outer"), std::string::npos) << other.records[1].first;
}

// get_logger("") returns spdlog's default logger. After drop_all empties the registry, both it and
// set_logger_level throw TarnException, and restoring the previous default brings them back for
// later tests.
TEST(GetLogger, EmptyNameAfterTheRegistryWasEmptied)
{
    auto const previous(spdlog::default_logger());
    EXPECT_EQ(T::get_logger(""), previous);
    spdlog::drop_all();
    EXPECT_THROW(T::get_logger(""), Tarn::Tools::Exceptions::TarnException);
    EXPECT_THROW(T::set_logger_level(20, ""), Tarn::Tools::Exceptions::TarnException);
    spdlog::set_default_logger(previous);
    EXPECT_EQ(T::get_logger(""), previous);
}
