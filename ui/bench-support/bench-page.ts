// For benchmarks in Debian's chromium: a scratch page built around one module
// script that sets its functions on `window`, opened in a tab, the functions
// called by name from node with plain data.
import type { Page } from "playwright-core";
// @ts-expect-error: the end-to-end helpers are plain JavaScript modules.
import { serveScratchPage, startBrowser } from "../e2e/support/browser.mjs";

/** Calls the page's `window[name]` with the arguments and answers what it resolves to. */
export type CallPage = <T>(name: string, ...args: unknown[]) => Promise<T>;

/**
 * Builds and serves the page, opens it once its `window[ready]` function is
 * set, runs `run` with a caller of its functions and the tab (to trace
 * it), then closes the browser and the server whatever happens.
 */
export async function withBenchPage<T>(
  pageScript: string,
  ready: string,
  run: (call: CallPage, tab: Page) => Promise<T>,
): Promise<T> {
  const server = await serveScratchPage(pageScript);
  try {
    const chrome = await startBrowser();
    try {
      const tab: Page = await chrome.browser.newPage();
      await tab.goto(`${server.url}/`);
      await tab.waitForFunction(
        (name) => typeof (window as unknown as Record<string, unknown>)[name] === "function",
        ready,
      );
      const call = <R>(name: string, ...args: unknown[]) =>
        tab.evaluate(([n, a]) => (window as unknown as Record<string, (...v: unknown[]) => unknown>)[n](...a), [
          name,
          args,
        ] as const) as Promise<R>;
      return await run(call, tab);
    } finally {
      await chrome.close();
    }
  } finally {
    await server.close();
  }
}
