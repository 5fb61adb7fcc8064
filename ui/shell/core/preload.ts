/**
 * Runs `load` in the page's idle time once the frame being drawn now is on
 * the screen (or shortly, where the engine has no idle callbacks): what the
 * start screen does not need loads after its first frame, ready before it is
 * first used. Called while that frame is being made (a component's effect),
 * it still waits for the frame: an idle moment before it (the page waiting
 * on the host) would otherwise spend it on the load. A failed load is left
 * to the first use to report, as any other.
 */
export function preloadWhenIdle(load: () => Promise<unknown>, win: Window = window): void {
  const run = () => void load().catch(() => undefined);
  const whenIdle = () => {
    if (typeof win.requestIdleCallback === "function") win.requestIdleCallback(run, { timeout: 2000 });
    else win.setTimeout(run, 100);
  };
  // A task queued from the frame's own callbacks runs after the frame is drawn.
  if (typeof win.requestAnimationFrame === "function") win.requestAnimationFrame(() => win.setTimeout(whenIdle, 0));
  else whenIdle();
}
