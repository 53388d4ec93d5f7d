// Builds the page into one folder of static files: node tools/build.mjs CORE_DIR OUT_DIR.
// CORE_DIR holds the rules core as built by web/core (kampfcore.mjs and kampfcore.wasm).
import { build } from "esbuild";
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { copyFileSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { dirname, join, relative } from "node:path";
import { fileURLToPath } from "node:url";

const web = join(dirname(fileURLToPath(import.meta.url)), "..");
const root = join(web, "..");
const [coreDir, outDir] = process.argv.slice(2);
if (!coreDir || !outDir) {
  console.error("usage: node tools/build.mjs CORE_DIR OUT_DIR");
  process.exit(2);
}

rmSync(outDir, { recursive: true, force: true });
mkdirSync(outDir, { recursive: true });

const common = { bundle: true, format: "esm", target: "es2022", minify: process.env.KAMPF_WEB_READABLE === undefined, legalComments: "none", logLevel: "warning" };
await build({ ...common, entryPoints: { main: join(web, "src/main.ts"), worker: join(web, "src/worker.ts"), tisch: join(web, "src/table.ts") }, outdir: outDir });

for (const file of ["style.css", "tisch.html", "tisch.css"]) copyFileSync(join(web, file), join(outDir, file));
// The short guide, docs/kurzanleitung.md, goes into the page as HTML: no script reads it later.
const guide = markdownToHtml(readFileSync(join(root, "docs/kurzanleitung.md"), "utf8"));
writeFileSync(join(outDir, "index.html"), readFileSync(join(web, "index.html"), "utf8").replace("<!--kurzanleitung-->", guide));
copyFileSync(join(root, "app/kampfgenerator.svg"), join(outDir, "icon.svg"));
// PNG icons for installing the page, drawn from the same SVG with rsvg-convert (Debian's
// librsvg2-bin): 192 and 512 px, and a maskable one, the shield on a full square of the
// page's colour and inside the middle 80 % that any mask keeps.
const svg = readFileSync(join(root, "app/kampfgenerator.svg"), "utf8");
const shapes = svg.replace(/^[\s\S]*?<svg[^>]*>/, "").replace(/<\/svg>\s*$/, "");
const maskable = '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">' +
  `<rect width="64" height="64" fill="#d4d0c8"/><g transform="translate(8 8) scale(0.75)">${shapes}</g></svg>`;
const icons = [
  { file: "icon-192.png", size: 192, source: svg, purpose: "any" },
  { file: "icon-512.png", size: 512, source: svg, purpose: "any" },
  { file: "icon-maskable-512.png", size: 512, source: maskable, purpose: "maskable" },
];
for (const icon of icons) {
  const png = execFileSync("rsvg-convert", ["--width", String(icon.size), "--height", String(icon.size), "--format", "png"], { input: icon.source });
  writeFileSync(join(outDir, icon.file), png);
}
for (const file of readdirSync(coreDir)) {
  if (/^kampfcore\.(mjs|wasm)$/.test(file)) copyFileSync(join(coreDir, file), join(outDir, file));
}
for (const file of ["kampfcore.mjs", "kampfcore.wasm"]) statSync(join(outDir, file));

// The name, the homepage and the licence come from the project's one identity file, as the
// desktop program's AppStream data does.
const identity = JSON.parse(readFileSync(join(root, "packaging/identity.json"), "utf8"));
const manifest = {
  id: "./",
  name: identity.name,
  short_name: identity.shortName,
  description: identity.descriptionDe,
  lang: "de",
  start_url: "./",
  scope: "./",
  display: "standalone",
  background_color: "#d4d0c8",
  theme_color: "#d4d0c8",
  icons: [
    { src: "icon.svg", sizes: "any", type: "image/svg+xml", purpose: "any" },
    ...icons.map((icon) => ({ src: icon.file, sizes: `${icon.size}x${icon.size}`, type: "image/png", purpose: icon.purpose })),
  ],
  // Installed, the page opens fight files (the window's own MIME type), as a drop onto it does.
  file_handlers: [{ action: "./", accept: { "application/x-kampfgenerator-kampf": [".kampf"] } }],
  launch_handler: { client_mode: "focus-existing" },
  homepage_url: identity.homepage,
  license: identity.license,
};
writeFileSync(join(outDir, "manifest.webmanifest"), JSON.stringify(manifest, null, 2) + "\n");

// The service worker keeps every file; its cache name changes with their content.
const files = readdirSync(outDir).filter((f) => statSync(join(outDir, f)).isFile()).sort();
const hash = createHash("sha256");
for (const file of files) hash.update(file).update(readFileSync(join(outDir, file)));
const version = hash.digest("hex").slice(0, 16);
await build({
  ...common,
  entryPoints: [join(web, "src/sw.ts")],
  outfile: join(outDir, "sw.js"),
  format: "iife",
  define: { FILES: JSON.stringify(["./", ...files]), VERSION: JSON.stringify(version) },
});
console.log(`built ${relative(process.cwd(), outDir) || "."}: ${files.length + 1} files, version ${version}`);

// The little Markdown the guide uses: paragraphs, "###" headings, "-" and "1." lists, **bold**.
function markdownToHtml(text) {
  const escape = (line) => line.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
  const inline = (line) => escape(line).replace(/\*\*(.+?)\*\*/g, "<strong>$1</strong>");
  const html = [];
  let list = null;
  const closeList = () => {
    if (list !== null) html.push(`</${list}>`);
    list = null;
  };
  for (const line of text.split("\n")) {
    const item = line.match(/^(-|\d+\.) (.*)$/);
    if (item) {
      const kind = item[1] === "-" ? "ul" : "ol";
      if (list !== kind) {
        closeList();
        html.push(`<${kind}>`);
        list = kind;
      }
      html.push(`<li>${inline(item[2])}</li>`);
      continue;
    }
    closeList();
    if (line.startsWith("### ")) html.push(`<h3>${inline(line.slice(4))}</h3>`);
    else if (line.trim() !== "") html.push(`<p>${inline(line)}</p>`);
  }
  closeList();
  return html.join("\n");
}
