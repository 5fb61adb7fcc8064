// For benchmarks in chromium: the longest task of the page's interface
// thread between two of its marks, from a trace.

/** What `browser.startTracing` needs to record the page's tasks and marks. */
export const TASK_TRACE_CATEGORIES = [
  "devtools.timeline",
  "disabled-by-default-devtools.timeline",
  "blink.user_timing",
];

/**
 * The longest thread time (CPU time, not wall time) of the page's main-thread
 * tasks between the page's marks `from` and `to` (their last pair): on a
 * loaded machine a task's wall time also counts the time the thread waited
 * for a processor.
 */
export function longestTaskThreadMs(trace, from, to) {
  const events = JSON.parse(trace.toString("utf8")).traceEvents;
  const mark = (name) => events.findLast((e) => e.name === name && e.cat.includes("blink.user_timing"));
  const [start, end] = [mark(from), mark(to)];
  if (!start || !end) throw new Error("the page's marks are missing from the trace");
  const tasks = events.filter(
    (e) =>
      e.name === "RunTask" &&
      e.ph === "X" &&
      e.pid === start.pid &&
      e.tid === start.tid &&
      e.ts >= start.ts &&
      e.ts + e.dur <= end.ts,
  );
  return Math.max(0, ...tasks.map((e) => (e.tdur ?? 0) / 1000));
}
