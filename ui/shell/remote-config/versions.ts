interface Version {
  readonly release: readonly number[];
  readonly pre: readonly string[] | null;
}

function read(text: string): Version {
  const plain = text.trim().split("+")[0] ?? "";
  const dash = plain.indexOf("-");
  const release = dash < 0 ? plain : plain.slice(0, dash);
  return {
    release: release.split(".").map((part) => (/^\d+$/.test(part) ? Number(part) : 0)),
    pre: dash < 0 ? null : plain.slice(dash + 1).split("."),
  };
}

const ALL_DIGITS = /^\d+$/;

function compareIdentifiers(a: string, b: string): number {
  const da = ALL_DIGITS.test(a);
  const db = ALL_DIGITS.test(b);
  if (da && db) {
    const x = BigInt(a);
    const y = BigInt(b);
    return x < y ? -1 : x > y ? 1 : 0;
  }
  if (da !== db) return da ? -1 : 1;
  return a < b ? -1 : a > b ? 1 : 0;
}

/**
 * Orders two program versions for the minimum-version check: the first three
 * release numbers (unreadable ones as 0), then a release above its
 * pre-releases, then the pre-release identifiers (numbers of any size as
 * numbers, below any other identifier); the build part is ignored.
 */
export function compareAppVersions(a: string, b: string): -1 | 0 | 1 {
  const x = read(a);
  const y = read(b);
  for (let i = 0; i < 3; i++) {
    const diff = (x.release[i] ?? 0) - (y.release[i] ?? 0);
    if (diff !== 0) return diff < 0 ? -1 : 1;
  }
  if (x.pre === null || y.pre === null) return x.pre === y.pre ? 0 : x.pre === null ? 1 : -1;
  for (let i = 0; i < Math.min(x.pre.length, y.pre.length); i++) {
    const order = compareIdentifiers(x.pre[i] ?? "", y.pre[i] ?? "");
    if (order !== 0) return order < 0 ? -1 : 1;
  }
  return x.pre.length === y.pre.length ? 0 : x.pre.length < y.pre.length ? -1 : 1;
}
