// The preview page: the phone's dictionary screen and its keypad, driven by the keypad's buttons
// and the computer's keyboard, reading the dictionary through /api/. Dictionary text is always
// set as text (textContent), never as HTML.
"use strict";

// Lines of the list on one screen.
const PAGE_SIZE = 8;

const state = {
  keys: "",
  total: 0,
  page: 0,
  selected: 0,
  entries: [],
  view: "list",
  typed: {},
  request: 0,
};

const element = (id) => document.getElementById(id);

// Every change of the keys goes through one queue, so that keys typed while the keys of a letter
// are being asked for keep their order.
let queue = Promise.resolve();
function enqueue(action) {
  queue = queue.then(action).catch((error) => showError(error));
  return queue;
}

async function getJson(url) {
  const response = await fetch(url);
  const body = await response.json();
  if (!response.ok) throw new Error(body.error || "HTTP " + response.status);
  return body;
}

function showError(error) {
  const hint = element("list-hint");
  hint.textContent = String(error.message || error);
  hint.hidden = false;
}

function showView(view) {
  state.view = view;
  for (const name of ["list", "entry", "help", "about"]) element(name + "-view").hidden = name !== view;
  element("soft-left").textContent = view === "list" ? "Help" : "Back";
  element("soft-right").textContent = "About";
  element("soft-right").disabled = view === "about";
}

// Asks for the current page of the entries of the typed keys and shows it.
async function search() {
  const request = ++state.request;
  if (state.keys === "") {
    state.entries = [];
    state.total = 0;
    renderList();
    return;
  }
  const url = "/api/find?keys=" + state.keys + "&offset=" + state.page * PAGE_SIZE + "&limit=" + PAGE_SIZE;
  const answer = await getJson(url);
  if (request !== state.request) return;
  state.entries = answer.entries;
  state.total = answer.total;
  state.selected = Math.min(state.selected, Math.max(state.entries.length - 1, 0));
  renderList();
}

function renderList() {
  element("typed").textContent = state.keys;
  const list = element("words");
  list.replaceChildren();
  state.entries.forEach((entry, i) => {
    const item = document.createElement("li");
    item.textContent = entry.word;
    item.setAttribute("role", "option");
    item.dataset.index = String(state.page * PAGE_SIZE + i);
    if (i === state.selected) {
      item.classList.add("selected");
      item.setAttribute("aria-selected", "true");
    }
    item.addEventListener("click", () => {
      state.selected = i;
      openEntry();
    });
    list.appendChild(item);
  });
  list.dataset.keys = state.keys;
  list.dataset.total = String(state.total);
  list.dataset.offset = String(state.page * PAGE_SIZE);
  const hint = element("list-hint");
  if (state.keys === "") {
    hint.textContent = "Type a word with the keys 2 to 9.";
  } else if (state.total === 0) {
    hint.textContent = "No word begins with the keys " + state.keys + ".";
  }
  hint.hidden = state.keys !== "" && state.total > 0;
  element("page").textContent =
    state.total > 0 ? state.page * PAGE_SIZE + state.selected + 1 + "/" + state.total : "";
  const selected = list.querySelector(".selected");
  if (selected) selected.scrollIntoView({ block: "nearest" });
}

// Shows the list of the entries whose keys begin with `keys`, from its first line.
function setKeys(keys) {
  state.keys = keys;
  state.page = 0;
  state.selected = 0;
  showView("list");
  return search();
}

function typeKey(key) {
  return setKeys(state.keys + key);
}

function back() {
  if (state.view !== "list") {
    showView("list");
    return Promise.resolve();
  }
  if (state.keys === "") return Promise.resolve();
  return setKeys(state.keys.slice(0, -1));
}

function clearKeys() {
  return setKeys("");
}

// Moves the selection by `step` lines, across pages.
function move(step) {
  if (state.view !== "list" || state.entries.length === 0) return Promise.resolve();
  const position = state.page * PAGE_SIZE + state.selected + step;
  if (position < 0 || position >= state.total) return Promise.resolve();
  const page = Math.floor(position / PAGE_SIZE);
  state.selected = position % PAGE_SIZE;
  if (page === state.page) {
    renderList();
    return Promise.resolve();
  }
  state.page = page;
  return search();
}

// Shows the page `step` pages on, keeping the selection's line.
function turnPage(step) {
  if (state.view !== "list") return Promise.resolve();
  const page = state.page + step;
  if (page < 0 || page * PAGE_SIZE >= state.total) return Promise.resolve();
  state.page = page;
  return search();
}

function openEntry() {
  if (state.view !== "list") return Promise.resolve();
  const entry = state.entries[state.selected];
  if (!entry) return Promise.resolve();
  element("entry-word").textContent = entry.word;
  element("translation").textContent = entry.translation;
  showView("entry");
  element("entry-view").scrollTop = 0;
  return Promise.resolve();
}

async function showHelp() {
  const help = await getJson("/api/help");
  element("help").textContent = help.text;
  showView("help");
}

function cell(row, text, number) {
  const td = document.createElement("td");
  td.textContent = String(text);
  if (number) td.className = "number";
  row.appendChild(td);
}

function fillTable(table, headings, rows) {
  table.replaceChildren();
  const head = table.insertRow();
  for (const heading of headings) {
    const th = document.createElement("th");
    th.textContent = heading;
    head.appendChild(th);
  }
  for (const values of rows) {
    const row = table.insertRow();
    values.forEach((value) => cell(row, value, typeof value === "number"));
  }
}

const SVG = "http://www.w3.org/2000/svg";

function svgElement(name, attributes) {
  const node = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, String(value));
  return node;
}

// The fill of the 64 word containers against their limit, as info draws it in text: one bar per
// container, in a grid of its first key (rows) and its second key (columns), with its fill in percent.
function drawFillChart(containers, limit) {
  const chart = element("fill-chart");
  chart.replaceChildren();
  const left = 18, top = 16, cellWidth = 32, cellHeight = 34, barHeight = 22;
  for (let k = 0; k < 8; k++) {
    const column = svgElement("text", { x: left + k * cellWidth + cellWidth / 2, y: 11, "text-anchor": "middle" });
    column.textContent = String(k + 2);
    chart.appendChild(column);
    const row = svgElement("text", { x: 9, y: top + k * cellHeight + barHeight - 4, "text-anchor": "middle" });
    row.textContent = String(k + 2);
    chart.appendChild(row);
  }
  containers.forEach((container, i) => {
    const x = left + (i % 8) * cellWidth + 3;
    const y = top + Math.floor(i / 8) * cellHeight;
    const width = cellWidth - 6;
    const fill = container.bytes / limit;
    const height = Math.min(fill, 1) * barHeight;
    const color = fill > 1 ? "#b3261e" : fill > 0.9 ? "#d08a00" : "#2f7d4f";
    const cell = svgElement("g", {});
    cell.appendChild(svgElement("rect", { x: x, y: y, width: width, height: barHeight, fill: "#e3e8dc" }));
    cell.appendChild(svgElement("rect", { x: x, y: y + barHeight - height, width: width, height: height,
      fill: color, class: "fill" }));
    const percent = svgElement("text", { x: x + width / 2, y: y + barHeight + 9, "text-anchor": "middle",
      class: "percent" });
    percent.textContent = container.bytes === 0 ? "–" : Math.round(100 * fill) + "%";
    cell.appendChild(percent);
    const title = svgElement("title", {});
    title.textContent = container.bytes === 0
      ? "keys " + container.keys + ": no words"
      : "keys " + container.keys + ": " + container.words + " words, " + container.chunks + " chunks, " +
        container.bytes + " of " + limit + " bytes (" + (100 * fill).toFixed(1) + "%)";
    cell.appendChild(title);
    chart.appendChild(cell);
  });
}

function renderAbout(info) {
  fillTable(element("about-header"), ["field", "value"], info.header.map((field) => [field.label, field.value]));
  const specials = info.special_characters;
  element("about-specials-none").hidden = specials.length > 0;
  element("about-specials").hidden = specials.length === 0;
  fillTable(element("about-specials"), ["code", "shown", "", "key"],
    specials.map((s) => [s.code, s.character, s.code_point, s.key]));
  const chunks = info.format === "convert";
  element("about-containers").hidden = !chunks;
  element("about-levels").hidden = chunks;
  if (chunks) {
    const containers = info.word_containers.containers;
    const fullest = containers.reduce((a, b) => (b.bytes > a.bytes ? b : a));
    element("about-containers-note").textContent = "By first key (rows) and second key (columns), " +
      "against the limit of " + info.word_containers.limit + " bytes; the fullest, keys " + fullest.keys +
      ", holds " + fullest.bytes + " bytes.";
    drawFillChart(containers, info.word_containers.limit);
    fillTable(element("about-translations"), ["container", "chunk", "bytes"],
      info.translation_containers.map((t) => [t.number, t.chunk, t.bytes]));
  } else {
    fillTable(element("about-key-levels"), ["keys", "prefixes", "chunks"],
      info.key_levels.map((level) => [level.keys, level.prefixes, level.chunks]));
  }
}

function showAbout() {
  showView("about");
  element("about-view").scrollTop = 0;
  return Promise.resolve();
}

function softLeft() {
  return state.view === "list" ? showHelp() : back();
}

function softRight() {
  return state.view === "about" ? Promise.resolve() : showAbout();
}

// A character typed on the computer's keyboard: its key through the dictionary's key table, or
// for a character the table does not show, the keys the dictionary gives it.
async function typeCharacter(character) {
  const key = state.typed[character] || state.typed[character.toLowerCase()];
  if (key) return typeKey(key);
  const answer = await getJson("/api/keys?word=" + encodeURIComponent(character));
  for (const k of answer.keys) await typeKey(k);
}

function onKeyDown(event) {
  if (event.ctrlKey || event.metaKey || event.altKey) return;
  const actions = {
    ArrowUp: () => move(-1),
    ArrowDown: () => move(1),
    ArrowLeft: () => turnPage(-1),
    ArrowRight: () => turnPage(1),
    PageUp: () => turnPage(-1),
    PageDown: () => turnPage(1),
    Enter: openEntry,
    Escape: back,
    Backspace: back,
    Delete: clearKeys,
  };
  let action = actions[event.key];
  if (!action && /^[2-9]$/.test(event.key)) action = () => typeKey(event.key);
  if (!action && [...event.key].length === 1 && /[\p{L}\p{N}]/u.test(event.key)) {
    action = () => typeCharacter(event.key);
  }
  if (!action) return;
  event.preventDefault();
  enqueue(action);
}

function flash(button) {
  button.classList.add("pressed");
  setTimeout(() => button.classList.remove("pressed"), 120);
}

function bindButtons() {
  for (const button of document.querySelectorAll("[data-key]")) {
    button.addEventListener("click", () => enqueue(() => typeKey(button.dataset.key)));
  }
  const buttons = {
    clear: clearKeys,
    back: back,
    up: () => move(-1),
    down: () => move(1),
    "previous-page": () => turnPage(-1),
    "next-page": () => turnPage(1),
    open: openEntry,
    "soft-left": softLeft,
    "soft-left-key": softLeft,
    "soft-right": softRight,
    "soft-right-key": softRight,
  };
  for (const [id, action] of Object.entries(buttons)) {
    element(id).addEventListener("click", () => enqueue(action));
  }
  document.addEventListener("keydown", (event) => {
    onKeyDown(event);
    // Only a digit names a key button: another key (a quotation mark) would not make a selector.
    if (/^[2-9]$/.test(event.key)) flash(document.querySelector('[data-key="' + event.key + '"]'));
  });
}

async function start() {
  bindButtons();
  showView("list");
  const info = await getJson("/api/info");
  state.typed = info.typed;
  element("title").textContent = info.title || "Dictavo";
  element("files").textContent = info.files;
  document.title = (info.title || info.files) + " – Dictavo preview";
  for (const button of document.querySelectorAll("[data-key]")) {
    button.querySelector(".letters").textContent = info.keypad[button.dataset.key] || "";
  }
  renderAbout(info);
  await search();
  document.body.dataset.ready = "true";
}

document.addEventListener("DOMContentLoaded", () => enqueue(start));
