// For benchmark pages in the browser: the interface thread's longest task.

/** Timers cannot chain faster than this in a browser. */
export const PROBE_MS = 4;

/**
 * Starts a timer every 4 ms that notes the longest gap between two turns
 * (an upper bound on the thread's longest task, plus the 4 ms); the answer
 * stops it and gives that gap. A message ping-pong at full speed would keep
 * the thread busy and fill its heap with events, whose sweeping would be
 * counted as long tasks.
 */
export function watchThread(): () => number {
  let last = performance.now();
  let longest = 0;
  let timer: ReturnType<typeof setTimeout>;
  const tick = () => {
    const now = performance.now();
    longest = Math.max(longest, now - last);
    last = now;
    timer = setTimeout(tick, PROBE_MS);
  };
  timer = setTimeout(tick, PROBE_MS);
  return () => {
    clearTimeout(timer);
    return longest;
  };
}
