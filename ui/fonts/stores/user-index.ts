import { isUserFontId } from "../index";
import { KeptFile, type FontStoreStorage } from "./kept-file";

export const USER_FONT_INDEX_FILE = "fonts/user/index.json";

/** An entry of the user font index as stored; the fields the index needs are checked, the rest kept as they are. */
export interface UserFontIndexEntry {
  readonly id: string;
  readonly family: string;
  readonly [field: string]: unknown;
}

const parseIndex = (value: unknown): UserFontIndexEntry[] | undefined => {
  if (!Array.isArray(value)) return undefined;
  return value.filter(
    (e): e is UserFontIndexEntry =>
      !!e &&
      typeof e === "object" &&
      isUserFontId((e as UserFontIndexEntry).id) &&
      typeof (e as UserFontIndexEntry).family === "string",
  );
};

/**
 * The user font index file (`fonts/user/index.json`, local data). A missing
 * index is an empty list; an unreadable one, or one that is not a list, also
 * reads as empty and is kept aside before the first write, so adding a font
 * never replaces the user's list of fonts with a list of one.
 */
export class UserFontIndexFile {
  private readonly file: KeptFile;

  constructor(storage: FontStoreStorage) {
    this.file = new KeptFile(storage, "local", USER_FONT_INDEX_FILE);
  }

  /** The listed fonts; entries without a user font id or a family text are dropped. Never rejects. */
  async read(): Promise<UserFontIndexEntry[]> {
    try {
      return (await this.file.read(parseIndex)) ?? [];
    } catch {
      return [];
    }
  }

  /** Writes the list with one-space indentation. */
  write(entries: readonly UserFontIndexEntry[]): Promise<void> {
    return this.file.write(JSON.stringify(entries, null, 1));
  }
}
