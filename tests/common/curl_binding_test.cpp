/*
 * Checks that loading the curl binding fills all thirteen function pointers from the system
 * library and that the loaded table works through Curl(), and that a library that cannot be found,
 * or one that lacks the entries, leaves every pointer null.
 */
#include "common/curl_binding.h"

#include <gtest/gtest.h>

namespace {

// Ors all thirteen pointers, so a single entry left behind by a partial load makes the result
// true.
bool AnyEntrySet(const TCurlBinding& b) {
    return b.global_init || b.share_init || b.share_setopt || b.easy_init || b.easy_setopt ||
           b.easy_cleanup || b.multi_init || b.multi_add_handle || b.multi_remove_handle ||
           b.multi_perform || b.multi_poll || b.multi_info_read || b.multi_cleanup;
}

} // namespace

TEST(CurlBinding, LoadsEveryEntryOfTheSystemLibrary) {
    TCurlBinding binding;
    ASSERT_TRUE(LoadCurlBinding(binding));
    EXPECT_TRUE(binding.global_init && binding.share_init && binding.share_setopt &&
                binding.easy_init && binding.easy_setopt && binding.easy_cleanup &&
                binding.multi_init && binding.multi_add_handle && binding.multi_remove_handle &&
                binding.multi_perform && binding.multi_poll && binding.multi_info_read &&
                binding.multi_cleanup);
    // The test then drives a real easy handle through Curl(), setting a URL without performing any
    // transfer.
    ASSERT_NE(Curl(), nullptr);
    CURL* easy = Curl()->easy_init();
    ASSERT_NE(easy, nullptr);
    EXPECT_EQ(Curl()->easy_setopt(easy, CURLOPT_URL, "http://localhost/"), CURLE_OK);
    Curl()->easy_cleanup(easy);
}

TEST(CurlBinding, AMissingLibraryOrEntryLeavesTheBindingEmpty) {
    // The first name cannot be found at all; libm exists but has no curl entries, which covers the
    // missing-entry path.
    for (const char* name : {"libhlasovnik-no-such-curl.so.4", "libm.so.6"}) {
        SCOPED_TRACE(name);
        TCurlBinding binding;
        EXPECT_FALSE(LoadCurlBinding(binding, name));
        EXPECT_FALSE(AnyEntrySet(binding));
    }
}
