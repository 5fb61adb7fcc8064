/** Whether a candidate name (without extension) is in use. */
export type IsNameTaken = (name: string) => Promise<boolean>;

const NUMBERED_TRIES = 10_000;
const ENDS_IN_NUMBER = /^(.+) (\d+)$/;

/**
 * Free names for new and copied charts. Each form asks `isTaken` about
 * candidates in order and answers the first free one.
 */
export const uniqueChartName = {
  /** "{base} {n}" from n = start; after 10,000 taken numbers, "{base} {now}". */
  async numbered(
    base: string,
    isTaken: IsNameTaken,
    options: { readonly start?: number; readonly now?: () => number } = {},
  ) {
    const start = options.start ?? 1;
    for (let n = start; n < start + NUMBERED_TRIES; n++) {
      const name = `${base} ${n}`;
      if (!(await isTaken(name))) return name;
    }
    return `${base} ${(options.now ?? Date.now)()}`;
  },

  /** The base itself when free, else "{base} 2", "{base} 3", ... */
  async plain(base: string, isTaken: IsNameTaken): Promise<string> {
    return (await isTaken(base)) ? uniqueChartName.numbered(base, isTaken, { start: 2 }) : base;
  },

  /** The name itself when free; "Rose 7" goes on with "Rose 8"; others as `plain`. */
  async continuing(name: string, isTaken: IsNameTaken): Promise<string> {
    if (!(await isTaken(name))) return name;
    const numbered = ENDS_IN_NUMBER.exec(name);
    const last = numbered ? Number(numbered[2]) : NaN;
    if (numbered && Number.isSafeInteger(last + 1))
      return uniqueChartName.numbered(numbered[1], isTaken, { start: last + 1 });
    return uniqueChartName.plain(name, isTaken);
  },
};
