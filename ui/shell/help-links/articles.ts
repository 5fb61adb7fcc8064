// The index of the online help articles: their address words and the
// catalogue keys of their titles and search words.

const SLUGS = [
  "create-an-account",
  "signing-in",
  "tester-invitations",
  "getting-started",
  "install-on-windows",
  "your-first-chart",
  "where-charts-are-saved",
  "simple-and-advanced",
  "install-on-mac",
  "mac-and-ipad",
  "add-rows-and-columns",
  "photo-to-chart",
  "bring-in-a-chart",
  "paste-picture",
  "photo-tools",
  "colors-and-yarn",
  "your-own-yarn-colors",
  "yarn-amounts-and-dye-lots",
  "text-on-a-layer",
  "written-instructions",
  "read-rows-aloud",
  "printing-and-pdf",
  "finished-look",
  "your-templates",
  "recovering-after-a-crash",
  "chart-notes",
  "open-charts-from-other-programs",
  "pattern-maker",
  "help-from-the-app",
  "tracking-progress",
  "cant-install-on-windows",
  "troubleshooting",
  "app-wont-open",
  "folder-wont-let-marrowlace-save",
  "updates",
  "high-dpi-displays",
  "report-a-problem",
  "contact-support",
] as const;

export type HelpSlug = (typeof SLUGS)[number];

export interface HelpArticle {
  readonly slug: HelpSlug;
  readonly titleKey: string;
  /** A comma-separated list of search words in the catalogue. */
  readonly keywordsKey: string;
}

export const helpArticles: readonly HelpArticle[] = Object.freeze(
  SLUGS.map((slug) => Object.freeze({ slug, titleKey: `help.article.${slug}`, keywordsKey: `help.keywords.${slug}` })),
);
