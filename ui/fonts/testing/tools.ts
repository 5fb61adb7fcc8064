import { execFileSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

let folder: string | undefined;

/** Writes bytes to a fresh file in this run's temporary folder and gives its path. */
export function writeTemp(name: string, bytes: Uint8Array): string {
  folder ??= mkdtempSync(join(tmpdir(), "marrowlace-fonts-"));
  const path = join(folder, name);
  writeFileSync(path, bytes);
  return path;
}

/** Runs an outside checker; its standard output, or a thrown error with its report. */
export function run(command: string, args: readonly string[]): string {
  return execFileSync(command, args, { encoding: "utf8", maxBuffer: 64 << 20, stdio: ["ignore", "pipe", "pipe"] });
}
