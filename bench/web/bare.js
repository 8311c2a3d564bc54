// Ready as soon as the page's one module has run, as the drill's page says
// it is ready once its module has wired the page.
document.documentElement.dataset.ready = '1';
