// The yardstick's side of bench/archive: Debian's zip and unzip started
// from this process, one round at a time as the bench asks, each timed
// with its process start. They are started from here and not from the
// bench itself because starting a process marks the starter's memory
// copy-on-write: every page the bench's next read wrote to would first cost
// a page fault that the program, which starts no process between opens,
// never pays.
import { execFileSync } from "node:child_process";
import { rmSync } from "node:fs";

export interface YardstickFiles {
  readonly jsonPath: string;
  readonly zipPath: string;
  readonly emptyZipPath: string;
}

export interface YardstickTimes {
  readonly zip: number;
  readonly unzip: number;
  readonly unzipStart: number;
}

const timed = (run: () => unknown) => {
  const t = performance.now();
  run();
  return performance.now() - t;
};

process.on("message", ({ jsonPath, zipPath, emptyZipPath }: YardstickFiles) => {
  rmSync(zipPath, { force: true });
  const times: YardstickTimes = {
    zip: timed(() => execFileSync("zip", ["-q", "-X", "-6", "-j", zipPath, jsonPath])),
    unzip: timed(() => execFileSync("unzip", ["-p", zipPath], { maxBuffer: 1 << 30 })),
    unzipStart: timed(() => execFileSync("unzip", ["-p", emptyZipPath])),
  };
  process.send!(times);
});
