// libvips' vector code is on only once a small reduction has been seen to compile and free its code through the
// lock, and every function of liborc's that compiles or frees code takes the lock whichever library calls it.
#include "store/photos/VectorCode.h"

#include "store/photos/Vips.h"

#include <gtest/gtest.h>

#include <vips/vector.h>

#include <dlfcn.h>

#include <functional>

namespace corvane::imaging {
namespace {

/// The function of that name that any library of the process gets from the dynamic linker.
template <typename Function>
Function* asAnyLibrarySeesIt(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_DEFAULT, name));
}

TEST(VectorCodeTest, IsOnOnceASmallReductionCompiledAndFreedItsCodeThroughTheLock) {
    ASSERT_TRUE(startVips());
#ifndef CORVANE_HAS_ORC
    EXPECT_FALSE(startVectorCode()) << "built without liborc's headers";
    EXPECT_FALSE(vips_vector_isenabled());
    return;
#endif
    // Off from libvips' start until the first call, unless an earlier test of this program made it.
    const bool onBefore = vips_vector_isenabled();
    const VectorCodeCounts before = vectorCodeCounts();
    ASSERT_TRUE(startVectorCode());
    EXPECT_TRUE(vips_vector_isenabled());
    if (onBefore) return;
    const VectorCodeCounts after = vectorCodeCounts();
    EXPECT_GE(after.compiled - before.compiled, 1);
    EXPECT_EQ(after.freed - before.freed, after.compiled - before.compiled);
}

TEST(VectorCodeTest, EveryFunctionOfLiborcThatCompilesOrFreesCodeTakesTheLockForEveryLibrary) {
#ifndef CORVANE_HAS_ORC
    GTEST_SKIP() << "built without liborc's headers: the vector code stays off";
#else
    ASSERT_TRUE(startVips());
    void* const liborc = dlopen("liborc-0.4.so.0", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_TRUE(liborc) << "libvips loads liborc";
    for (const char* name : {"orc_program_compile", "orc_program_compile_for_target", "orc_program_compile_full",
                             "orc_code_allocate_codemem", "orc_program_free", "orc_program_reset", "orc_code_free",
                             "orc_memcpy", "orc_memset"}) {
        EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
        EXPECT_NE(dlsym(RTLD_DEFAULT, name), dlsym(liborc, name)) << name << " reaches liborc's own";
    }
    dlclose(liborc);

    // A program compiled, its code freed, compiled again and freed with it, as another library would.
    using Program = void;
    using Target = void;
    const auto program = asAnyLibrarySeesIt<Program*(int, int)>("orc_program_new_ds")(1, 1);
    asAnyLibrarySeesIt<void(Program*, const char*, const char*, const char*)>("orc_program_append_ds_str")(
        program, "copyb", "d1", "s1");
    Target* const target = asAnyLibrarySeesIt<Target*()>("orc_target_get_default")();
    const unsigned flags = asAnyLibrarySeesIt<unsigned(Target*)>("orc_target_get_default_flags")(target);
    const struct {
        const char* step;
        std::function<void()> call;
        VectorCodeCounts counted;
    } steps[] = {
        {"compile_full",
         [&] {
             asAnyLibrarySeesIt<int(Program*, Target*, unsigned)>("orc_program_compile_full")(program, target, flags);
         },
         {1, 0}},
        {"reset", [&] { asAnyLibrarySeesIt<void(Program*)>("orc_program_reset")(program); }, {0, 1}},
        {"compile_for_target",
         [&] { asAnyLibrarySeesIt<int(Program*, Target*)>("orc_program_compile_for_target")(program, target); },
         {1, 0}},
        {"free", [&] { asAnyLibrarySeesIt<void(Program*)>("orc_program_free")(program); }, {0, 1}},
    };
    for (const auto& step : steps) {
        const VectorCodeCounts before = vectorCodeCounts();
        step.call();
        const VectorCodeCounts after = vectorCodeCounts();
        EXPECT_EQ(after.compiled - before.compiled, step.counted.compiled) << step.step;
        EXPECT_EQ(after.freed - before.freed, step.counted.freed) << step.step;
    }
#endif
}

TEST(VectorCodeTest, StaysOffWithTheReasonWhenTheReductionShowsTheLockWasPassedBy) {
    const struct {
        const char* name;
        std::int64_t compiled, freed;
        QString unguarded;
        QString doubt;
    } rows[] = {
        {"every program compiled and freed through the lock", 3, 3, {}, {}},
        {"nothing compiled through the lock", 0, 0, {}, "a small reduction compiled no vector code through the lock"},
        {"programs not freed through the lock",
         3,
         1,
         {},
         "a small reduction freed 1 of its 3 vector programs through the lock"},
        {"a function another library would reach liborc's own by", 3, 3, "orc_program_reset",
         "orc_program_reset is not the locking one for every library"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(vectorCodeDoubt(row.compiled, row.freed, row.unguarded).toStdString(), row.doubt.toStdString())
            << row.name;
}

}  // namespace
}  // namespace corvane::imaging
