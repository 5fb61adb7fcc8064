import { describe, expect, it } from "vitest";
import { faultyStorage } from "../stores/testing/storage";
import { cleanUpLogFolder, LOG_FOLDER_CAP } from "./day-files";

const NOW = Date.UTC(2024, 4, 15, 9, 0);

async function folderWith(files: Record<string, string>) {
  const disk = faultyStorage();
  for (const [name, text] of Object.entries(files)) await disk.base.writeText("local", `logs/${name}`, text);
  return disk;
}

describe("cleanUpLogFolder", () => {
  it("removes day files older than 14 days and leaves other names alone", async () => {
    const disk = await folderWith({
      "2024-04-30.log": "15 days ago",
      "2024-05-01.log": "14 days ago",
      "2024-05-15.log": "today",
      "2023-01-01.txt": "not a day file",
      "notes.log": "not a day file",
    });
    await cleanUpLogFolder(disk.storage, NOW);
    expect((await disk.base.list("local", "logs")).sort()).toEqual([
      "2023-01-01.txt",
      "2024-05-01.log",
      "2024-05-15.log",
      "notes.log",
    ]);
  });

  it("removes the oldest day files while all of them pass the folder cap", async () => {
    const half = "x".repeat(LOG_FOLDER_CAP / 2 - 10);
    const disk = await folderWith({
      "2024-05-12.log": half,
      "2024-05-13.log": half,
      "2024-05-14.log": half,
      "2024-05-15.log": "today",
      "big.bin": "y".repeat(LOG_FOLDER_CAP),
    });
    await cleanUpLogFolder(disk.storage, NOW);
    expect((await disk.base.list("local", "logs")).sort()).toEqual([
      "2024-05-13.log",
      "2024-05-14.log",
      "2024-05-15.log",
      "big.bin",
    ]);
  });
});
