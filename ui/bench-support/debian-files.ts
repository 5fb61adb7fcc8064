// Files from Debian packages for benchmarks: the package is fetched with
// apt-get download and unpacked with dpkg-deb -x into a folder of the run,
// never kept or installed.
import { spawnSync } from "node:child_process";
import { existsSync, readdirSync } from "node:fs";
import { join } from "node:path";

/** Runs a command and answers its output; a failure throws with its error text. */
export function runTool(command: string, args: readonly string[], cwd?: string): string {
  const done = spawnSync(command, args, { cwd, encoding: "utf8", maxBuffer: 1 << 20 });
  if (done.status !== 0) throw new Error(`${command} ${args.join(" ")} failed: ${done.stderr || done.error}`);
  return done.stdout;
}

/** Where `pkg` is unpacked in `folder`, fetching it first unless an earlier call did. */
export function debianPackage(folder: string, pkg: string): string {
  const unpacked = join(folder, pkg);
  if (!existsSync(unpacked)) {
    runTool("apt-get", ["download", "-q", pkg], folder);
    const deb = readdirSync(folder).find((name) => name.startsWith(`${pkg}_`) && name.endsWith(".deb"));
    if (!deb) throw new Error(`apt-get download ${pkg} left no package file in ${folder}`);
    runTool("dpkg-deb", ["-x", join(folder, deb), unpacked]);
  }
  return unpacked;
}
