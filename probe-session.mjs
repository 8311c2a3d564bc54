import { startWebDriver, openSession } from './tests/web/webdriver.mjs';
import { withPrivateScreen } from './tests/web/private_screen.mjs';
const n = Number(process.argv[2] ?? 10);
for (let i = 0; i < n; ++i) {
  const t0 = Date.now();
  await withPrivateScreen(async () => {
    const server = await startWebDriver();
    const t1 = Date.now();
    try {
      const d = await openSession(server, { width: 288, height: 247 });
      const t2 = Date.now();
      await d.close();
      console.log(`${i}: driver ${t1 - t0} ms, session ${t2 - t1} ms`);
    } catch (e) {
      console.log(`${i}: FAILED after ${Date.now() - t1} ms: ${e.message}`);
    } finally {
      server.stop();
    }
  });
}
