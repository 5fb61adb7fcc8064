// A command transport whose file operations are node:fs, for running the
// stores in a plain node process against a real folder. Writes follow the
// native writer: a temporary sibling, flushed, renamed over the target; an
// exclusive write first creates the target empty with O_EXCL (failing with
// kind "exists"), then fills it the same way. So, as with the program, an
// exclusively created file is briefly there and empty.
import {
  closeSync,
  fsyncSync,
  mkdirSync,
  openSync,
  readdirSync,
  readFileSync,
  renameSync,
  rmSync,
  statSync,
  writeSync,
  constants,
} from "node:fs";
import { basename, dirname, join } from "node:path";
import type { CommandTransport } from "../../../base/services/transport";

let counter = 0;

function writeAtomic(path: string, bytes: Uint8Array): void {
  const temp = join(dirname(path), `.${basename(path)}.vq-tmp-${process.pid}-${counter++}`);
  const fd = openSync(temp, constants.O_WRONLY | constants.O_CREAT | constants.O_EXCL, 0o600);
  try {
    writeSync(fd, bytes);
    fsyncSync(fd);
  } finally {
    closeSync(fd);
  }
  renameSync(temp, path);
}

/** Node's errors as the native side words them: the message with "(os error N)". */
function nativeRejection(error: unknown): { kind: string; message: string } {
  const e = error as NodeJS.ErrnoException;
  if (e.code === "EEXIST") return { kind: "exists", message: "file exists (os error 17)" };
  if (e.code === "ENOENT") return { kind: "other", message: "No such file or directory (os error 2)" };
  return { kind: "other", message: `${e.message} (os error ${-(e.errno ?? 0)})` };
}

export function nodeFsTransport(localData: string): CommandTransport {
  const commands: Record<string, (args: Record<string, unknown>) => unknown> = {
    platform_info: () => ({ os: "linux" }),
    "path/resolve_directory": () => localData,
    "fs/mkdir": (a) => void mkdirSync(String(a.path), { recursive: a.recursive === true }),
    "fs/read_file": (a) => new Uint8Array(readFileSync(String(a.path))),
    "fs/remove": (a) => void rmSync(String(a.path)),
    "fs/stat": (a) => {
      const s = statSync(String(a.path));
      return { size: s.size, mtimeMs: s.mtimeMs };
    },
    "fs/read_dir": (a) =>
      readdirSync(String(a.path), { withFileTypes: true }).map((d) => ({
        name: d.name,
        isFile: d.isFile(),
        isDirectory: d.isDirectory(),
      })),
    "fs/rename": (a) => renameSync(String(a.from), String(a.to)),
  };
  const run = async (work: () => unknown) => {
    try {
      return work();
    } catch (error) {
      throw nativeRejection(error);
    }
  };
  return {
    invoke: (name, args = {}) =>
      run(() => {
        const command = commands[name];
        if (!command) throw Object.assign(new Error(`Command ${name} not found`), { code: "ENOSYS" });
        return command(args);
      }),
    invokeRaw: (name, body, headers) =>
      run(() => {
        if (name !== "fs/write_file") throw new Error(`Command ${name} not found`);
        const path = decodeURIComponent(headers.path);
        if (headers.exclusive === "1")
          closeSync(openSync(path, constants.O_WRONLY | constants.O_CREAT | constants.O_EXCL, 0o600));
        writeAtomic(path, body);
        return null;
      }),
    listen: async () => () => undefined,
  };
}
