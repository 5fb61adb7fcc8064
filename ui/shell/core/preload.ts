/**
 * Runs `load` in the page's next idle time (or shortly, where the engine has
 * no idle callbacks): what the start screen does not need loads after its
 * first frame, ready before it is first used. A failed load is left to the
 * first use to report, as any other.
 */
export function preloadWhenIdle(load: () => Promise<unknown>, win: Window = window): void {
  const run = () => void load().catch(() => undefined);
  if (typeof win.requestIdleCallback === "function") win.requestIdleCallback(run, { timeout: 2000 });
  else win.setTimeout(run, 100);
}
