import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { printFontSetFromBytes } from "../fonts/print-fonts";
import type { FontKey } from "../core/target";
import type { PrintFontSet } from "../fonts/print-fonts";

/** Where the print fonts' makers' files sit among the installed packages. */
const packageFiles: Record<FontKey, string> = {
  sans: "@expo-google-fonts/schibsted-grotesk/400Regular/SchibstedGrotesk_400Regular.ttf",
  sansBold: "@expo-google-fonts/schibsted-grotesk/600SemiBold/SchibstedGrotesk_600SemiBold.ttf",
  mono: "@expo-google-fonts/ibm-plex-mono/400Regular/IBMPlexMono_400Regular.ttf",
  monoBold: "@expo-google-fonts/ibm-plex-mono/700Bold/IBMPlexMono_700Bold.ttf",
};

// Found from this file's own path: under jsdom the bundler rewrites a URL made against the module's address.
const packages = join(dirname(fileURLToPath(import.meta.url)), "../../node_modules");

export function printFontPath(key: FontKey): string {
  return join(packages, packageFiles[key]);
}

export function printFontBytes(key: FontKey): Uint8Array {
  return new Uint8Array(readFileSync(printFontPath(key)));
}

let cached: PrintFontSet | undefined;

/** The four print fonts read from the installed packages, parsed once. */
export function loadTestPrintFonts(): PrintFontSet {
  cached ??= printFontSetFromBytes({
    sans: printFontBytes("sans"),
    sansBold: printFontBytes("sansBold"),
    mono: printFontBytes("mono"),
    monoBold: printFontBytes("monoBold"),
  });
  return cached;
}
