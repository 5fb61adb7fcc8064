// A stand-in for the folder export, for the shop pictures' tests.
import { vi } from "vitest";
import type { SaveShopPicturesOptions } from "../save";

/** A folder export over a map of names to bytes, holding `existing` names already. */
export function fakeFolder(existing: readonly string[] = [], folder: string | null = "/shop") {
  const written = new Map<string, { bytes: Uint8Array; replace: boolean }>();
  const files = {
    pickExportFolder: vi.fn(async () => folder),
    existingInExportFolder: vi.fn(async (_folder: string, names: readonly string[]) =>
      names.filter((name) => existing.includes(name)),
    ),
    writeExportInFolder: vi.fn(
      async (_folder: string, name: string, bytes: Uint8Array, options?: { readonly replace?: boolean }) => {
        written.set(name, { bytes, replace: options?.replace ?? false });
      },
    ),
    releaseExportFolder: vi.fn(async () => undefined),
  } satisfies SaveShopPicturesOptions["files"];
  return { files, written };
}
