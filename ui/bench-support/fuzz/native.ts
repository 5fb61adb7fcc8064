// Readers that live in native programs built with the tests: one reading
// program per thread, fed one input at a time on its standard input (a
// 4-byte little-endian length, then the bytes), answering one byte per
// input: "a" read, "r" refused. A program that ends before it answers has
// crashed on that input (its own time and memory bounds end it too).
import { spawn, spawnSync, type ChildProcessByStdio } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { resolve } from "node:path";
import type { Readable, Writable } from "node:stream";
import type { Reader } from "./reader";

const BUILD = resolve(import.meta.dirname, "../../../build");

class NativeRefusal extends Error {}

type Driver = ChildProcessByStdio<Writable, Readable, null>;

export function nativeReader(name: string, program: string, mode: string): Reader & { peakBytes(): number } {
  const path = resolve(BUILD, program);
  let driver: Driver | undefined;
  let waiting: { answer(byte: number): void; fail(error: Error): void } | undefined;
  let peak = 0;
  const notBuilt = () => new Error(`${path} is not built: the native tests' build makes it`);

  const start = (): Driver => {
    if (!existsSync(path)) throw notBuilt();
    const child = spawn(path, [mode], { stdio: ["pipe", "pipe", "inherit"] });
    child.stdout.on("data", (chunk: Buffer) => {
      for (const byte of chunk) waiting?.answer(byte);
    });
    child.on("exit", (code, signal) => {
      if (driver === child) driver = undefined;
      waiting?.fail(new Error(`${program} ended on this input (${signal ?? `exit ${code}`})`));
    });
    // A write to a program that just died fails the same input its exit does.
    child.stdin.on("error", () => undefined);
    return child;
  };

  return {
    name,
    seeds: () => {
      if (!existsSync(path)) throw notBuilt();
      const run = spawnSync(path, ["--seeds", mode], { encoding: "utf8" });
      if (run.status !== 0) throw new Error(`${program} --seeds ${mode} failed: ${run.stderr}`);
      return run.stdout
        .trim()
        .split("\n")
        .map((line) => new Uint8Array(Buffer.from(line, "base64")));
    },
    read: (bytes) => {
      driver ??= start();
      const running = driver;
      return new Promise<void>((resolveRead, reject) => {
        waiting = {
          answer: (byte) => {
            waiting = undefined;
            if (byte === 0x61) resolveRead();
            else if (byte === 0x72) reject(new NativeRefusal(name));
            else reject(new Error(`${program} answered ${byte}`));
          },
          fail: (error) => {
            waiting = undefined;
            reject(error);
          },
        };
        const size = Buffer.alloc(4);
        size.writeUInt32LE(bytes.length);
        running.stdin.write(size);
        running.stdin.write(bytes);
      });
    },
    isRefusal: (error) => error instanceof NativeRefusal,
    peakBytes: () => {
      if (driver?.pid === undefined) return peak;
      try {
        const kb = /VmHWM:\s+(\d+) kB/.exec(readFileSync(`/proc/${driver.pid}/status`, "utf8"))?.[1];
        peak = Math.max(peak, Number(kb ?? 0) * 1024);
      } catch {
        // the program ended between the check and the read; its exit tells the rest
      }
      return peak;
    },
  };
}
