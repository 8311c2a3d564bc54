// The print page's first script, put inside the page when the site is
// built. A page whose module the browser refuses (opened from disk, where
// Chromium loads no module from a file) or that never came says so in
// words, rather than showing an empty form that does nothing; 印刷 stays
// greyed out until the sheets are drawn.
(() => {
  const early = { started: false };
  const unplayable = () => {
    if (early.started) return;
    document.getElementById('trouble').textContent = location.protocol === 'file:'
      ? 'このページは、ウェブサーバーに置いて開くためのものです。ファイルを直接開くときは、temarik フォルダーのとなりにある temarik-print.html を開いてください。'
      : 'プリントのページを読み込めませんでした。ページを読み込み直してください。';
    for (const field of document.querySelectorAll('#settings input')) field.disabled = true;
  };
  self.temarikPrintEarly = early;
  document.querySelector('script[type=module]').addEventListener('error', unplayable);
})();
