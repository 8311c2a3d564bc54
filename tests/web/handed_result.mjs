// Sheet No.101 of three handed on to the teacher's form, as the page tests
// and the binding's tests both play it: (1) and (3) first answered with the
// ｙ's sign the wrong way round. The code is the one the print page puts in
// the sheet's address (「けっか」 in entry.1234567890, 「てんすう」 in
// entry.55555); the address is what the teacher's spreadsheet receives: the
// line in 「けっか」, 1 right at the first try in 「てんすう」.
export const FORM_CODE = 'g6nx8.1234567890..55555..1FAIpQLSdZ3fN8kTqW7yV2bXcR4mJ6hL9pA1sE5uO0iK_t-Xw8gQaB3z';
export const RESULT_LINE = 'No.101 3問中1問○ まちがえた問題(1)(3) つまずき：答えの符号';
export const FORM_ADDRESS = 'https://docs.google.com/forms/d/e/1FAIpQLSdZ3fN8kTqW7yV2bXcR4mJ6hL9pA1sE5uO0iK_t-Xw8gQaB3z/viewform'
  + '?usp=pp_url&entry.1234567890=No.101%203%E5%95%8F%E4%B8%AD1%E5%95%8F%E2%97%8B%20%E3%81%BE%E3%81%A1%E3%81%8C'
  + '%E3%81%88%E3%81%9F%E5%95%8F%E9%A1%8C%281%29%283%29%20%E3%81%A4%E3%81%BE%E3%81%9A%E3%81%8D%EF%BC%9A%E7%AD%94'
  + '%E3%81%88%E3%81%AE%E7%AC%A6%E5%8F%B7&entry.55555=1';
export const FORM_NOTICE = 'アドレスの先生のフォームが読み取れませんでした。結果はコピーして先生にわたせます。';
