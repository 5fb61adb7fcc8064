const BUILD_PART = /\+[0-9A-Za-z.-]+$/;
const PRERELEASE = /^(\d+\.\d+\.\d+)-(beta|rc)\.(\d+)$/;

/**
 * The version as people read it: the build part dropped, "-beta.N" and
 * "-rc.N" spelled out; any other version as it stands.
 */
export function versionLabel(
  version: string,
  t: (key: string, values: { version: string; number: string }) => string,
): string {
  const core = version.trim().replace(BUILD_PART, "");
  const match = PRERELEASE.exec(core);
  if (!match) return core;
  return t(match[2] === "beta" ? "version.label.beta" : "version.label.rc", { version: match[1], number: match[3] });
}
