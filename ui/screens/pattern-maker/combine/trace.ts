/**
 * Watches the page's frames until stopped and answers the longest time
 * between two of them: how long the page could not draw (its longest task,
 * near enough).
 */
export function watchFrames(): { stop(): number } {
  let last = performance.now();
  let longest = 0;
  let frame = requestAnimationFrame(function tick(now) {
    longest = Math.max(longest, now - last);
    last = now;
    frame = requestAnimationFrame(tick);
  });
  return {
    stop() {
      cancelAnimationFrame(frame);
      return Math.max(longest, performance.now() - last);
    },
  };
}
