#pragma once

// The task both presenting benchmarks measure, so that their figures can be set side by side: a question
// of about 400 characters with formulas and symbols, and seven options of about 60 characters (UTF-8; the
// benchmarks convert them to Windows-1251 as the test file holds them).
namespace zv::bench {

inline constexpr const char* questionUtf8 =
    "Розв'яжіть систему рівнянь {x+y=3^x-y=1} і знайдіть значення виразу #3x]2[+y]2[#, якщо відомо, що "
    "кут `a більший за кут `b, а сума ряду прямує до `р. Обчисліть також дріб {x+1\\x-1} при x>=2 і "
    "порівняйте результат з масою однієї молекули H[2]O у відповідних одиницях. Яке з наведених нижче "
    "значень є правильним? Виберіть один варіант відповіді з поданих і натисніть кнопку, щоб перейти до "
    "наступного завдання тесту.";
inline constexpr const char* optionsUtf8[7] = {
    "x = 2, y = 1, значення виразу дорівнює #3 5# і дріб {3\\1}",
    "x = 1, y = 2, значення виразу дорівнює #3 5# і дріб {2\\0}",
    "x = 2, y = 1, значення виразу дорівнює ¤п'ять, а дріб {1\\3}",
    "система не має розв'язків, тому вираз не має значення",
    "x = -2, y = 5, вираз дорівнює #29#, дріб дорівнює {-1\\-3}",
    "x = 3, y = 0, вираз дорівнює #3 9#, дріб дорівнює 2 `и 0,1",
    "жодна з наведених відповідей не є правильною для цієї задачі",
};

} // namespace zv::bench
