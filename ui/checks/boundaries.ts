// The import-boundary check: reads the import graph of the interface's
// sources and judges it against the folder levels of `levels.ts`.
// Every import counts: type-only imports, re-exports and dynamic `import()`.
// Relative specifiers are resolved the way the bundler does (".ts", ".tsx",
// a folder's index); bare specifiers are packages.
import ts from "typescript";

export type Level = 1 | 2 | 3 | 4;

export interface Unit {
  /** Folder under ui/, without a trailing slash. The longest matching folder owns a file. */
  folder: string;
  /** The interface level; "worker" folders load level 1 to 3 code only. */
  level: Level | "worker";
  /** When set, the only other folders this one may import (base folders always may). */
  mayImport?: string[];
  /**
   * When set, the files other folders may import, relative to the folder;
   * "*" stands for one path segment. Unset: any file. Test helpers (a
   * `testing` folder or `testing.ts`) are always reachable.
   */
  surface?: string[];
  /**
   * When set, the only folders outside this one whose files may import it
   * (each name covers its subfolders), test code included: the one place
   * that wires this folder in. Unset: any folder the levels let.
   */
  mayBeImportedBy?: string[];
  /** Rules between the folder's own subfolders; unset: any subfolder may import any other. */
  inside?: Inside;
}

export interface Inside {
  /**
   * The subfolders from the bottom up, one list a rank. A subfolder imports
   * its own rank or below, never a rank above; every subfolder has a rank,
   * and the subfolders never import each other in a circle. Files at the
   * folder's top (its index) stand above every rank.
   */
  order?: string[][];
  /** A subfolder reaches a sibling only through the sibling's index, and never in a circle. */
  throughIndex?: boolean;
  /** Rules between the subfolders of some subfolders, by name ("photo"): judged as the folder's own are. */
  nested?: Record<string, Inside>;
}

export interface KnownViolation {
  /** Import rules: importing file and imported file both start with these paths. */
  from?: string;
  to?: string;
  /** Circles: the circle holds this file. */
  circle?: string;
  /** The restructuring that removes it. */
  removedBy: string;
}

export interface BoundaryTable {
  units: Unit[];
  /** Packages of the views (React and friends) that levels 1 to 3 and workers never import. */
  viewPackages: string[];
  /** Folders whose internal import circles are accepted. */
  circlesAllowedIn: string[];
  /**
   * Files that test code (test helpers and `*.test.*` files) of any level may
   * import: the services' in-memory and real implementations, the translator
   * and the storage fakes the lower levels' tests run on. Program code never may.
   */
  testCodeMayImport: string[];
  known: KnownViolation[];
}

export interface ImportEdge {
  from: string;
  /** A file of the tree, or "package:<name>". */
  to: string;
}

export interface Violation {
  rule: "upward" | "not-allowed" | "reserved" | "internals" | "view-package" | "runs-up" | "unplaced" | "past-index";
  from: string;
  to: string;
  message: string;
}

export interface BoundaryReport {
  violations: Violation[];
  circles: string[][];
  /** Subfolders of a folder with inside rules that import each other in a circle ("editor/chart"). */
  subfolderCircles: string[][];
  /** Violations and circles that the known list accepts. */
  accepted: { violations: Violation[]; circles: string[][] };
  /** Known entries that no longer match anything. */
  stale: KnownViolation[];
}

const SOURCE = /\.(ts|tsx)$/;

/** Every import of every source file, resolved to a file of `sources` or a package. */
export function collectImports(sources: Map<string, string>): ImportEdge[] {
  const edges: ImportEdge[] = [];
  for (const [file, text] of sources) {
    for (const imported of ts.preProcessFile(text, true, true).importedFiles) {
      const to = resolveSpecifier(file, imported.fileName, sources);
      if (to) edges.push({ from: file, to });
    }
  }
  return edges;
}

function resolveSpecifier(from: string, specifier: string, sources: Map<string, string>): string | undefined {
  const bare = specifier.replace(/\?.*$/, "");
  if (!bare.startsWith(".")) return `package:${bare}`;
  const base = joinPath(from.split("/").slice(0, -1), bare);
  const candidates = [base, `${base}.ts`, `${base}.tsx`, `${base}/index.ts`, `${base}/index.tsx`];
  // Stylesheets, JSON and raw text are not sources; unresolved sources are the compiler's to report.
  return candidates.find((candidate) => SOURCE.test(candidate) && sources.has(candidate));
}

function joinPath(folder: string[], relative: string): string {
  const parts = [...folder];
  for (const part of relative.split("/")) {
    if (part === "..") parts.pop();
    else if (part !== "." && part !== "") parts.push(part);
  }
  return parts.join("/");
}

export function unitOf(file: string, units: Unit[]): Unit | undefined {
  let best: Unit | undefined;
  for (const unit of units) {
    if (file.startsWith(`${unit.folder}/`) && (!best || unit.folder.length > best.folder.length)) best = unit;
  }
  return best;
}

function packageName(specifier: string): string {
  const parts = specifier.split("/");
  return specifier.startsWith("@") ? parts.slice(0, 2).join("/") : parts[0];
}

const TEST_HELPER = /(^|\/)(testing\/|testing\.tsx?$)/;
const TEST_FILE = /\.test\.tsx?$/;

function onSurface(file: string, unit: Unit): boolean {
  if (!unit.surface) return true;
  const path = file.slice(unit.folder.length + 1);
  if (TEST_HELPER.test(path)) return true;
  const inside = path.split("/");
  return unit.surface.some((pattern) => {
    const segments = pattern.split("/");
    return segments.length === inside.length && segments.every((s, i) => s === "*" || s === inside[i]);
  });
}

function judge(edge: ImportEdge, table: BoundaryTable): Violation | undefined {
  const source = unitOf(edge.from, table.units);
  if (!source) return undefined;
  const lowLevel = source.level === "worker" || source.level <= 3;
  if (edge.to.startsWith("package:")) {
    const name = packageName(edge.to.slice("package:".length));
    if (lowLevel && table.viewPackages.includes(name)) {
      return {
        rule: "view-package",
        ...edge,
        message: `${source.folder} (level ${source.level}) imports the view package ${name}`,
      };
    }
    return undefined;
  }
  const target = unitOf(edge.to, table.units);
  const testCode = isTestCode(edge.from);
  if (target === source) return testCode ? undefined : judgeInside(edge, source);
  if (!target) return undefined;
  if (testCode && table.testCodeMayImport.some((prefix) => edge.to.startsWith(prefix))) return undefined;
  const sourceLevel = source.level === "worker" ? 3 : source.level;
  if (target.level === "worker" || target.level > sourceLevel) {
    return {
      rule: "upward",
      ...edge,
      message: `${source.folder} (level ${source.level}) imports ${target.folder} (level ${target.level})`,
    };
  }
  if (source.mayImport && target.level !== 1 && !source.mayImport.includes(target.folder)) {
    return {
      rule: "not-allowed",
      ...edge,
      message: `${source.folder} may import only ${describeList(source.mayImport)}`,
    };
  }
  if (target.mayBeImportedBy && !target.mayBeImportedBy.some((folder) => edge.from.startsWith(`${folder}/`))) {
    return {
      rule: "reserved",
      ...edge,
      message: `${target.folder} may be imported only by ${target.mayBeImportedBy.join(", ")}`,
    };
  }
  if (!onSurface(edge.to, target)) {
    return {
      rule: "internals",
      ...edge,
      message: `${source.folder} reaches into ${target.folder}: import its public surface (${target.surface?.join(", ")})`,
    };
  }
  return undefined;
}

function isTestCode(file: string): boolean {
  return TEST_HELPER.test(file) || TEST_FILE.test(file);
}

/** The first path segment below the unit's folder, or undefined for a file at its top. */
function subfolderOf(file: string, unit: Unit): string | undefined {
  const inside = file.slice(unit.folder.length + 1).split("/");
  return inside.length > 1 ? inside[0] : undefined;
}

function rankOf(subfolder: string | undefined, order: string[][]): number {
  if (subfolder === undefined) return order.length;
  return order.findIndex((rank) => rank.includes(subfolder));
}

/** The subfolder as a unit of its own when its parent gives it inside rules. */
function nestedUnit(unit: Unit, subfolder: string | undefined): Unit | undefined {
  const inside = subfolder === undefined ? undefined : unit.inside?.nested?.[subfolder];
  return inside && { ...unit, folder: `${unit.folder}/${subfolder}`, inside };
}

function judgeInside(edge: ImportEdge, unit: Unit): Violation | undefined {
  const from = subfolderOf(edge.from, unit);
  const to = subfolderOf(edge.to, unit);
  if (from === to) {
    const nested = nestedUnit(unit, from);
    return nested && judgeInside(edge, nested);
  }
  if (!unit.inside || TEST_HELPER.test(edge.to)) return undefined;
  const { order, throughIndex } = unit.inside;
  if (order) {
    const [fromRank, toRank] = [rankOf(from, order), rankOf(to, order)];
    if (fromRank >= 0 && toRank > fromRank) {
      const name = (sub: string | undefined) => (sub === undefined ? unit.folder : `${unit.folder}/${sub}`);
      return {
        rule: "runs-up",
        ...edge,
        message: `${name(from)} sits below ${name(to)} in the order of ${unit.folder}`,
      };
    }
  }
  if (
    throughIndex &&
    from !== undefined &&
    to !== undefined &&
    !/^[^/]+\/index\.tsx?$/.test(edge.to.slice(unit.folder.length + 1))
  ) {
    return {
      rule: "past-index",
      ...edge,
      message: `${unit.folder}/${from} reaches past the index of ${unit.folder}/${to}`,
    };
  }
  return undefined;
}

/** Subfolders of ordered units that the order leaves out, one violation each. */
function unplacedSubfolders(files: Iterable<string>, table: BoundaryTable): Violation[] {
  const seen = new Map<string, Violation>();
  for (const file of files) {
    for (let unit = unitOf(file, table.units); unit; unit = nestedUnit(unit, subfolderOf(file, unit))) {
      const order = unit.inside?.order;
      const sub = subfolderOf(file, unit);
      if (!order || sub === undefined || sub === "testing" || rankOf(sub, order) >= 0) continue;
      const name = `${unit.folder}/${sub}`;
      if (!seen.has(name))
        seen.set(name, {
          rule: "unplaced",
          from: file,
          to: name,
          message: `${name} has no rank in the order of ${unit.folder}`,
        });
    }
  }
  return [...seen.values()];
}

/** Circles between the subfolders of each unit with inside rules, from program code. */
function findSubfolderCircles(edges: ImportEdge[], table: BoundaryTable): string[][] {
  const between: ImportEdge[] = [];
  for (const edge of edges) {
    if (edge.to.startsWith("package:") || isTestCode(edge.from) || isTestCode(edge.to)) continue;
    let unit = unitOf(edge.from, table.units);
    if (!unit?.inside || unitOf(edge.to, table.units) !== unit) continue;
    let [from, to] = [subfolderOf(edge.from, unit), subfolderOf(edge.to, unit)];
    // Within one subfolder, its own subfolders count when it has rules of its own.
    for (let nested = from === to ? nestedUnit(unit, from) : undefined; nested; ) {
      unit = nested;
      [from, to] = [subfolderOf(edge.from, unit), subfolderOf(edge.to, unit)];
      nested = from === to ? nestedUnit(unit, from) : undefined;
    }
    if (from !== undefined && to !== undefined && from !== to) {
      between.push({ from: `${unit.folder}/${from}`, to: `${unit.folder}/${to}` });
    }
  }
  return findCircles(between);
}

function describeList(folders: string[]): string {
  return folders.length ? `base and ${folders.join(", ")}` : "base";
}

/** Import circles: the strongly connected sets of files, each listed in file order. */
export function findCircles(edges: ImportEdge[]): string[][] {
  const next = new Map<string, string[]>();
  for (const { from, to } of edges) {
    if (to.startsWith("package:")) continue;
    next.set(from, [...(next.get(from) ?? []), to]);
  }
  // Tarjan's algorithm with an explicit stack: some circles are long chains.
  const index = new Map<string, number>();
  const low = new Map<string, number>();
  const onStack = new Set<string>();
  const stack: string[] = [];
  const circles: string[][] = [];
  let counter = 0;
  for (const start of next.keys()) {
    if (index.has(start)) continue;
    const work: { node: string; child: number }[] = [{ node: start, child: 0 }];
    index.set(start, counter);
    low.set(start, counter++);
    stack.push(start);
    onStack.add(start);
    while (work.length) {
      const frame = work[work.length - 1];
      const children = next.get(frame.node) ?? [];
      if (frame.child < children.length) {
        const child = children[frame.child++];
        if (!index.has(child)) {
          index.set(child, counter);
          low.set(child, counter++);
          stack.push(child);
          onStack.add(child);
          work.push({ node: child, child: 0 });
        } else if (onStack.has(child)) {
          low.set(frame.node, Math.min(low.get(frame.node)!, index.get(child)!));
        }
        continue;
      }
      work.pop();
      if (work.length) {
        const parent = work[work.length - 1].node;
        low.set(parent, Math.min(low.get(parent)!, low.get(frame.node)!));
      }
      if (low.get(frame.node) === index.get(frame.node)) {
        const members: string[] = [];
        let member: string;
        do {
          member = stack.pop()!;
          onStack.delete(member);
          members.push(member);
        } while (member !== frame.node);
        const selfImport = children.includes(frame.node);
        if (members.length > 1 || selfImport) circles.push(members.sort());
      }
    }
  }
  return circles.sort((a, b) => a[0].localeCompare(b[0]));
}

function matches(known: KnownViolation, violation: Violation): boolean {
  return (
    known.from !== undefined &&
    known.to !== undefined &&
    violation.from.startsWith(known.from) &&
    violation.to.startsWith(known.to)
  );
}

export function checkBoundaries(sources: Map<string, string>, table: BoundaryTable): BoundaryReport {
  const edges = collectImports(sources);
  const used = new Set<KnownViolation>();
  const report: BoundaryReport = {
    violations: [],
    circles: [],
    subfolderCircles: findSubfolderCircles(edges, table),
    accepted: { violations: [], circles: [] },
    stale: [],
  };
  const judged = edges.map((edge) => judge(edge, table)).filter((v): v is Violation => v !== undefined);
  for (const violation of [...judged, ...unplacedSubfolders(sources.keys(), table)]) {
    const known = table.known.find((k) => matches(k, violation));
    if (known) used.add(known);
    (known ? report.accepted.violations : report.violations).push(violation);
  }
  for (const circle of findCircles(edges)) {
    const allowedFolder = table.circlesAllowedIn.some((folder) => circle.every((f) => f.startsWith(`${folder}/`)));
    if (allowedFolder) continue;
    const known = table.known.find((k) => k.circle !== undefined && circle.includes(k.circle));
    if (known) used.add(known);
    (known ? report.accepted.circles : report.circles).push(circle);
  }
  report.stale = table.known.filter((k) => !used.has(k));
  return report;
}

/** The report as lines a developer reads in a failed test. */
export function describeReport(report: BoundaryReport): string {
  const lines: string[] = [];
  for (const v of report.violations) lines.push(`${v.rule}: ${v.from} -> ${v.to}: ${v.message}`);
  for (const circle of report.circles) lines.push(`circle of ${circle.length} files: ${circle.join(", ")}`);
  for (const circle of report.subfolderCircles)
    lines.push(`circle of ${circle.length} subfolders: ${circle.join(", ")}`);
  for (const k of report.stale) {
    lines.push(`known violation no longer found, remove it from checks/levels.ts: ${JSON.stringify(k)}`);
  }
  return lines.join("\n");
}
