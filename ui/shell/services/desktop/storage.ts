import { StorageError, toFileServiceError } from "../../../base/services/errors";
import { asBytes, isCommandRejection, type CommandTransport } from "../../../base/services/transport";
import { asideName, checkStoreName, folderPart, recoveryFileName } from "../storage-names";
import type { StorageGroup, StorageScope } from "../../../base/services/types";
import { fileStatusSchema, folderEntriesSchema, headerText, posix, type BaseFolder } from "./native";

/** A store file that is not there: the native side says so by its kind. */
const isMissing = (rejection: unknown) => toFileServiceError(rejection, true).kind === "notFound";

const SCOPE_FOLDER: Readonly<Record<StorageScope, BaseFolder>> = { config: "appConfig", local: "appLocalData" };

export interface DesktopStorageOptions {
  readonly now?: () => number;
}

/**
 * The two storage scopes over the native file-system plugin. Every write,
 * text or bytes, is one `fs/write_file`, which the host performs with its
 * atomic writer (a temporary sibling, flushed, then renamed over the file):
 * a crash leaves the old file or the new one, never a torn or empty one, and
 * there is no page-side temporary file to leave behind. Recovery snapshots
 * use their own atomic command.
 */
export function createDesktopStorage(
  transport: CommandTransport,
  resolveFolder: (folder: BaseFolder) => Promise<string>,
  options: DesktopStorageOptions = {},
): StorageGroup {
  const now = options.now ?? Date.now;
  // One attempt per scope and folder for the life of the services; later
  // writes wait for that attempt, whatever its outcome.
  const prepared = new Map<string, Promise<void>>();

  const pathOf = async (scope: StorageScope, name: string) => {
    const root = await resolveFolder(SCOPE_FOLDER[scope]);
    return name === "" ? root : posix.join(root, name);
  };

  const prepare = (scope: StorageScope, name: string): Promise<void> => {
    const folder = folderPart(name);
    const key = `${scope}:${folder}`;
    let attempt = prepared.get(key);
    if (!attempt) {
      attempt = (async () => {
        try {
          await transport.invoke("fs/mkdir", { path: await pathOf(scope, folder), recursive: true });
        } catch {
          // the write itself reports a folder that is not there
        }
      })();
      prepared.set(key, attempt);
    }
    return attempt;
  };

  const write = async (scope: StorageScope, name: string, bytes: Uint8Array, exclusive: boolean) => {
    checkStoreName(name);
    await prepare(scope, name);
    const recovery = recoveryFileName(scope, name);
    if (recovery !== null && !exclusive) {
      await transport.invokeRaw("save_recovery_atomic", bytes, { name: headerText(recovery) });
      return;
    }
    const headers: Record<string, string> = { path: headerText(await pathOf(scope, name)) };
    if (exclusive) headers.exclusive = "1";
    await transport.invokeRaw("fs/write_file", bytes, headers);
  };

  const failing = async <T>(work: () => Promise<T>): Promise<T> => {
    try {
      return await work();
    } catch (rejection) {
      if (rejection instanceof StorageError) throw rejection;
      throw toFileServiceError(rejection);
    }
  };

  const readBytes = async (scope: StorageScope, name: string): Promise<Uint8Array | null> => {
    checkStoreName(name);
    const path = await failing(() => pathOf(scope, name));
    try {
      return asBytes(await transport.invoke("fs/read_file", { path }), "fs/read_file");
    } catch (rejection) {
      if (isMissing(rejection)) return null;
      throw toFileServiceError(rejection);
    }
  };

  return {
    readBytes,
    async readText(scope, name) {
      const bytes = await readBytes(scope, name);
      if (bytes === null) return null;
      try {
        return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
      } catch {
        throw new StorageError("unreadable", name, `${name} is not UTF-8 text`);
      }
    },
    writeText: (scope, name, text) => failing(() => write(scope, name, new TextEncoder().encode(text), false)),
    writeBytes: (scope, name, bytes) => failing(() => write(scope, name, bytes, false)),
    async createExclusive(scope, name, text) {
      try {
        await write(scope, name, new TextEncoder().encode(text), true);
        return true;
      } catch (rejection) {
        if (rejection instanceof StorageError) throw rejection;
        if (isCommandRejection(rejection) && rejection.kind === "exists") return false;
        throw toFileServiceError(rejection);
      }
    },
    async remove(scope, name) {
      checkStoreName(name);
      try {
        await transport.invoke("fs/remove", { path: await pathOf(scope, name) });
      } catch {
        // a file that cannot be removed is left for the next attempt
      }
    },
    async list(scope, folder) {
      checkStoreName(folder, { folder: true });
      try {
        const entries = folderEntriesSchema.parse(
          await transport.invoke("fs/read_dir", { path: await pathOf(scope, folder) }),
        );
        return entries.filter((e) => e.isFile).map((e) => e.name);
      } catch {
        return [];
      }
    },
    async modifiedAt(scope, name) {
      checkStoreName(name);
      try {
        return fileStatusSchema.parse(await transport.invoke("fs/stat", { path: await pathOf(scope, name) })).mtimeMs;
      } catch {
        return null;
      }
    },
    async keepAside(scope, name) {
      checkStoreName(name);
      const aside = asideName(name, now());
      try {
        await transport.invoke("fs/rename", { from: await pathOf(scope, name), to: await pathOf(scope, aside) });
        return aside;
      } catch (rejection) {
        if (isMissing(rejection)) return null;
        throw toFileServiceError(rejection);
      }
    },
  };
}
