import { execFileSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

/** Debian's interpreter, which has fontTools and cairo. */
export const SYSTEM_PYTHON = "/usr/bin/python3";

let folder: string | undefined;

/** Writes bytes to a fresh file in this run's temporary folder and gives its path. */
export function writeTemp(name: string, bytes: Uint8Array): string {
  folder ??= mkdtempSync(join(tmpdir(), "marrowlace-print-"));
  const path = join(folder, name);
  writeFileSync(path, bytes);
  return path;
}

/** Runs an outside checker; its standard output, or a thrown error with its report. */
export function run(command: string, args: readonly string[], input?: string): string {
  return execFileSync(command, args, { encoding: "utf8", input, maxBuffer: 64 << 20, stdio: ["pipe", "pipe", "pipe"] });
}

/** Runs an outside checker that writes binary output to its standard output. */
export function runBinary(command: string, args: readonly string[]): Buffer {
  return execFileSync(command, args, { maxBuffer: 256 << 20, stdio: ["ignore", "pipe", "pipe"] });
}

/** `qpdf --check`: throws with qpdf's report when the file has any fault or warning. */
export function qpdfCheck(path: string): string {
  return run("qpdf", ["--check", path]);
}

/** The fonts pdffonts lists in a file, and those of them that are not embedded subsets. */
export function pdfFonts(path: string): { readonly listed: string[]; readonly notSubsets: string[] } {
  const listed = run("pdffonts", [path]).split("\n").slice(2).filter(Boolean);
  return { listed, notSubsets: listed.filter((line) => !/^[A-Z]{6}\+\S+ .* yes yes yes/.test(line)) };
}

/** One page of a file rendered by pdftoppm to `{file}.png`. */
export function renderPagePng(path: string, page: number, file: string, dpi: number): void {
  run("pdftoppm", ["-png", "-r", String(dpi), "-f", String(page), "-l", String(page), "-singlefile", path, file]);
}
