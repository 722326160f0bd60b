// FENMOR's coefficient catalogue as the model lists it, one code per coefficient 1 to 1205 (s real
// scalar, v to z real ranks 1 to 5, j integer scalar, i integer rank 1, - string-valued), for the
// tests of the store table and of the coefficient views.
#pragma once

#include <string_view>

namespace test_support {

inline constexpr std::string_view fenmor_catalogue =
    "sssssiswxwxwwxswwwwwvvsxwsxyjxvxxxxxxxxxwwwwwwwxwwwwwwwvvxxxxwxwwwwwwwvwvwvvxvwwvwwvwwvxxvxvxxvxvvvs"
    "wwvwvwxwwxwwvxxwwxxwxv-vvvvvvvvvvvvvvwwxwxwwvwwwxwwwwwxyxsvyvvsyvwxxxxwwwwwxwxwxvvvvvjvvswwvwvwvvvsv"
    "wwwvvsvwwwvwxwvvwvvwwxyyyxxxxwzyyywxwwxxxxxwwwwxxxxwwwxvwwsvvvss-vvxxwwxsswwswwywxwyzvwwwwsvwsvwsvwv"
    "xw-vvwwssssvssvswxwxwxwxwxwxwxwxwxwxwxwxwxwxwxwxvswxwxwxwxwxwxwxwxwxwxwxwxwxwxwxwxvswxwxwxwxwxwxwxwx"
    "wxwxwxwxwxwxwxwxvswxwxwxwxwxwxwxwxwxwxwxwxwxwxwxwxvswxwxwxwxwxwxwxwxwxwxwxwxwxwxwxwxvswxwxwxwxwxwxwx"
    "wxwxwxwxwxwxwxwxwxvswxwxwxwxwxwxwxwxwxwxwxwxwxwxwxwxvswxwxwxwxwxwxwxwxwxwxwxwxwxwxwxwxvswxwxwxwxwxwx"
    "wxwxwxwxwxwxwxwxwxwxvswxwxwxwxwxwxwxwxwxwxwxwxwxwxwxwxvswxwxwxwxwxwxwxwxwxwxwxwxwxwxwxwxvswxwxwxwxwx"
    "wxwxwxwxwxwxwxwxwxwxwxvswxwxwxwxwxwxwxwxwxwxwxwxwxwxwxwxvswxwxwxwxwxwxwxwxwxwxwxwxwxwxwxwxvswxwxwxwx"
    "wxwxwxwxwxwxwxwxwxwxwxwxvswxwxwxwxwxwxwxwxwxwxwxwxwxwxwxwxvswxwxwxwxwxwxwxwxwxwxwxwxwxwxwxwxvswxwxwx"
    "wxwxwxwxwxwxwxwxwxwxwxwxwxvswxwxwxwxwxwxwxwxwxwxwxwxwxwxwxwxvswxwxwxwxwxwxwxwxwxwxwxwxwxwxwxwxvswvvx"
    "vvwwvsvvvvvvvwwwwvvvvsvvvvswwswvwwwwwwwwwiwwwwiivvwvyyyyxxxyyxxyywyxwwvwvwwvvvswivwyxvyxwwvvsvyxx-w-"
    "xxxxwwwwwwwwxxyyyvvyywwyyxxyxyxwxxxxxyyyyxvwwwwwwxxxwxwwxxwwwxwwxwxwwwwwwwwwwxxxxxxvvxwxxxwwwwwwwxwx"
    "wxvwx";

}  // namespace test_support
