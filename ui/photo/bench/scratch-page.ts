// The photo benchmarks' runs in Debian's chromium: a scratch page whose
// script defines window.runBench, a raw picture served to it as
// ./picture.rgba, and the answer of runBench(...args).
// @ts-expect-error: the end-to-end helpers are plain JavaScript modules.
import { serveScratchPage, startBrowser } from "../../e2e/support/browser.mjs";

/** Opens the page, calls its `runBench` with `args` and answers what it resolves to; the browser is closed after. */
export async function runOnScratchPage<T>(pageScript: string, raw: string, args: readonly number[]): Promise<T> {
  const server = await serveScratchPage(pageScript);
  const chrome = await startBrowser();
  try {
    const page = await chrome.browser.newPage();
    await page.route("**/picture.rgba", (route: { fulfill(o: { path: string; contentType: string }): Promise<void> }) =>
      route.fulfill({ path: raw, contentType: "application/octet-stream" }),
    );
    await page.goto(server.url + "/");
    await page.waitForFunction(() => typeof (window as unknown as { runBench?: unknown }).runBench === "function");
    return (await page.evaluate(
      (values: number[]) => (window as unknown as { runBench(...v: number[]): Promise<unknown> }).runBench(...values),
      [...args],
    )) as T;
  } finally {
    await chrome.close();
    await server.close();
  }
}
