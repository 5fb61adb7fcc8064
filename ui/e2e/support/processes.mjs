// The memory of a program and every process it started (the web engine's
// processes are its children), read from /proc.
import { readFileSync, readdirSync } from "node:fs";

/** The process and all its descendants. */
export function processTree(root) {
  const parents = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, "utf8");
      parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
    } catch {
      // the process ended meanwhile
    }
  }
  const tree = [root];
  for (let i = 0; i < tree.length; i++) for (const [pid, parent] of parents) if (parent === tree[i]) tree.push(pid);
  return tree;
}

/**
 * One figure of /proc/<pid>/status for each process of the tree, in bytes, by
 * process name: "VmRSS" for resident memory now, "VmHWM" for its peak so far.
 */
export function memoryOf(root, field = "VmRSS") {
  const pattern = new RegExp(`${field}:\\s+(\\d+) kB`);
  const out = [];
  for (const pid of processTree(root)) {
    try {
      const status = readFileSync(`/proc/${pid}/status`, "utf8");
      out.push({ pid, name: /Name:\s+(\S+)/.exec(status)[1], rss: Number(pattern.exec(status)?.[1] ?? 0) * 1024 });
    } catch {
      // the process ended meanwhile
    }
  }
  return out;
}
